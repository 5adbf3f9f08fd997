#pragma once
/// Every character that moves: the player and each computer-controlled unit.
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

namespace game {

class Player;

/// Entity component. The player factory fills Transform and Player; the units' physics part and
/// run-time description join with unit spawning. Registered so that dumps show its fields.
struct Unit {
    engine::ObjRef<engine::Transform> Transform;
    /// The player's root component; empty for a computer-controlled unit.
    engine::ObjRef<::game::Player> Player;

    template <class V>
    void Visit(V& v) {
        v("Transform", Transform);
        v("Player", Player);
    }
};

}  // namespace game
