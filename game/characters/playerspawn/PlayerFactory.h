#pragma once
/// Builds the player character: its entity in the running scene's world, its object from the
/// template at a spawn point, and its health from its stats. Every mode uses it.
#include "engine/scene/Transform.h"

namespace game {

class Player;
class PlayerConfig;

class PlayerFactory {
public:
    /// The new player, or none (one error line) when the configuration has no usable template or
    /// there is no spawn point or no running scene world.
    static Player* CreatePlayer(const PlayerConfig& playerConfig, engine::Transform* spawnDummy);
};

}  // namespace game
