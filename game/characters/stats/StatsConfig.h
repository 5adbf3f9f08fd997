#pragma once
/// Unit stats tables.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class StatsConfig : public engine::Asset {};

}  // namespace game
