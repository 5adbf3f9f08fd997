#pragma once
/// A unit's physics part, on the object the unit's position is read from: its body, its move
/// agent and its attack beacon. Unit spawning activates its object.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/ai/AMoveAgent.h"
#include "game/characters/units/UnitAttackBeacon.h"

#include <glm/vec3.hpp>

namespace game {

class UnitPhysics : public engine::Component {
public:
    /// The placing tool floats it while the unit is carried.
    engine::ObjRef<engine::Rigidbody> _rigidbody;
    engine::ObjRef<AMoveAgent> _moveAgent;
    engine::ObjRef<UnitAttackBeacon> _unitAttackBeacon;

    engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    AMoveAgent* MoveAgent() const { return _moveAgent.Get(); }
    /// The beacon's closest point to `from`; without a beacon, this object's position.
    glm::vec3 GetClosestPoint(glm::vec3 from) const;

    template <class V>
    void Visit(V& v) {
        v("_rigidbody", _rigidbody);
        v("_moveAgent", _moveAgent);
        v("_unitAttackBeacon", _unitAttackBeacon);
    }
};

}  // namespace game
