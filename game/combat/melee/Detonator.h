#pragma once
/// The detonator weapon, and the mark on every object it blows up.
#include "engine/anim/Animator.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>

namespace game {

/// On the detonator weapon's template: the detonator button blows every DieByDetonator object, at
/// once or at the attack animation's event.
class Detonator : public AEcsComponent {
public:
    bool UseAnimationAttackEvent = false;
    std::string AttackAnimationTriggerName = "Attack";
    engine::ObjRef<engine::Animator> Animator;  ///< optional

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Detonator>(world, entity); }

    template <class V>
    void Visit(V& v) {
        v("UseAnimationAttackEvent", UseAnimationAttackEvent);
        v("AttackAnimationTriggerName", AttackAnimationTriggerName);
        v("Animator", Animator);
    }
};

/// Marks an object that the detonator destroys. No fields.
class DieByDetonator : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<DieByDetonator>(world, entity);
    }
};

}  // namespace game
