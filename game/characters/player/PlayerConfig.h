#pragma once
/// The player character's configuration (spawning and set-up).
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class PlayerConfig : public engine::Asset {};

}  // namespace game
