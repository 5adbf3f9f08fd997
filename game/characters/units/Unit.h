#pragma once
/// Every character that moves: the player and each computer-controlled unit.
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace game {

class Player;
class UnitInfo;
class UnitPhysics;

/// Entity component. The player factory fills Transform and Player; unit spawning fills
/// Transform, UnitPhysics and UnitInfo. Registered so that dumps show its fields.
struct Unit {
    /// The character's root transform; for a computer-controlled unit, its physics object.
    engine::ObjRef<engine::Transform> Transform;
    /// The player's root component; empty for a computer-controlled unit.
    engine::ObjRef<::game::Player> Player;
    /// The unit's body, mover and attack beacon; empty for the player.
    engine::ObjRef<::game::UnitPhysics> UnitPhysics;
    /// The unit's run-time description; none for the player.
    std::shared_ptr<::game::UnitInfo> UnitInfo;

    template <class V>
    void Visit(V& v) {
        v("Transform", Transform);
        v("Player", Player);
        v("UnitPhysics", UnitPhysics);
    }
};

}  // namespace game
