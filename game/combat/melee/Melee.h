#pragma once
/// The component on a melee weapon's template: how hard and how often it strikes, which of the
/// holder's hit boxes it strikes with, and what an attack shows and sounds like.
#include "engine/anim/Animator.h"
#include "engine/content/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/combat/weapons/AttackTrigger.h"
#include "game/frame/conditions/EnumValue.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>

namespace game {

class Melee : public AEcsComponent {
public:
    /// Which hit box of the holder strikes; an unknown id takes the holder's default one.
    std::string AttackTriggerId;
    engine::LayerMask AttackLayerMask;
    float Damage = 0.0f;
    float AttackSpeed = 1.0f;  ///< attacks per second: an attack lasts 1 / AttackSpeed seconds
    float Force = 0.0f;        ///< push given to each struck body
    engine::ForceMode ForceMode = engine::ForceMode::Force;
    std::string AttackAnimationTriggerName = "Attack";
    engine::ObjRef<engine::Animator> Animator;
    SoundDataType AttackSoundType;
    SpawnEffectData HitEffectData;

    // Run time.
    float StartAttackTime = 0.0f;  ///< game time of the current attack's start
    /// The holder's hit box, set on equip.
    engine::ObjRef<::game::AttackTrigger> AttackTrigger;
    /// An attack speed that cannot end an attack was reported once.
    bool WasBadAttackSpeedLogged = false;

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Melee>(world, entity); }
    /// A missing Animator, or an attack speed that is not above 0.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("AttackTriggerId", AttackTriggerId);
        v("AttackLayerMask", AttackLayerMask);
        v("Damage", Damage);
        v("AttackSpeed", AttackSpeed);
        v("Force", Force);
        v("ForceMode", ForceMode);
        v("AttackAnimationTriggerName", AttackAnimationTriggerName);
        v("Animator", Animator);
        v("AttackSoundType", AttackSoundType);
        v("HitEffectData", HitEffectData);
    }
};

/// Tag on a melee weapon's entity: an attack is under way.
struct MeleeAttack {};

/// Seconds one attack of the weapon lasts: 1 / AttackSpeed, or 1 s (with one error line for the
/// weapon) when the speed is not above 0.
float MeleeAttackDuration(Melee& melee);

}  // namespace game
