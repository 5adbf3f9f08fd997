#pragma once
/// The content catalogue's configuration: every placeable object and the first-use rewards.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class ContentsConfig : public engine::Asset {};

}  // namespace game
