#pragma once
/// Which pets spawn beside the player, and how.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class PetSpawnConfig : public engine::Asset {};

}  // namespace game
