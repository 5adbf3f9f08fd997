#pragma once
/// The analytics providers' settings.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class AnalyticsSettings : public engine::Asset {};

}  // namespace game
