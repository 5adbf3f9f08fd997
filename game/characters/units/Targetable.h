#pragma once
/// Anything that units may pick as a target: the player, units, dummies, driven vehicles.
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/IPositionHolder.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class Targetable : public AEcsComponent, public IPositionHolder {
public:
    /// Optional point to aim at.
    engine::ObjRef<engine::Transform> _aimPoint;
    BattleSide Side = BattleSide::None;

    /// The aim point, or the own transform when none is set.
    engine::Transform* AimPoint() const;
    /// Its own object's transform.
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }
    glm::vec3 GetForward() const override { return GetTransform()->Forward(); }

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Targetable>(world, entity); }

    template <class V>
    void Visit(V& v) {
        v("_aimPoint", _aimPoint);
        v("Side", Side);
    }
};

}  // namespace game
