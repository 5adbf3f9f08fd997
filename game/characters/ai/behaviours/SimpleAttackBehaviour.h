#pragma once
/// A melee or ranged strike: while the unit can attack, it faces its target and sets the attack
/// trigger; the clip's "StartAttack" event deals the hit (a damage request, or a shot when a
/// projectile template is set) and starts the cooldown; its "EndAttack" event ends the play.
#include "engine/scene/GameObject.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/ai/Behaviour.h"

#include <cstdint>
#include <string>

namespace game {

class UnitInfo;

namespace AI::Behaviours {
class SimpleAttack : public BehaviourData, public IUnitBehaviourData {
public:
    float Cooldown = 5.0f;
    std::string AttackTriggerName;
    float AnimationAttackSpeedMultiplier = 1.0f;
    /// Set: the attack shoots this template; none: a melee strike.
    engine::ObjRef<engine::GameObject> ProjectilePrefab;
    float DamageRadius = 0.0f;
    float ProjectileSpeed = 10.0f;
    float ProjectileGravity = 0.0f;
    /// Where shots start.
    engine::ObjRef<engine::Transform> ProjectileDummy;
    float ProjectileLifeTime = 10.0f;

    bool RangeAttack() const { return static_cast<bool>(ProjectilePrefab); }
    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override;

    template <class V>
    void Visit(V& v) {
        v("Cooldown", Cooldown);
        v("AttackTriggerName", AttackTriggerName);
        v("AnimationAttackSpeedMultiplier", AnimationAttackSpeedMultiplier);
        v("ProjectilePrefab", ProjectilePrefab);
        v("DamageRadius", DamageRadius);
        v("ProjectileSpeed", ProjectileSpeed);
        v("ProjectileGravity", ProjectileGravity);
        v("ProjectileDummy", ProjectileDummy);
        v("ProjectileLifeTime", ProjectileLifeTime);
    }
};
}  // namespace AI::Behaviours

class SimpleAttackBehaviour final : public Behaviour, public ICooldownBehaviour, public IAttackBehaviour {
public:
    enum class AttackStage : int32_t { Attack = 0, WaitEnd = 1, EndAttack = 2 };
    /// The animator float the attack clip's speed follows.
    static constexpr const char* AnimationAttackSpeedMultiplierName = "AttackSpeedMultiplier";

    SimpleAttackBehaviour(const AI::Behaviours::SimpleAttack& data, AIBrain& brain, UnitInfo& unitInfo);
    ~SimpleAttackBehaviour() override;

    /// CanAttack, and the cooldown does not run.
    bool IsAvailable() override;
    /// CanAttack, until the clip's end event.
    bool IsPlay() override;
    void Play() override;
    void DoUpdate(float delta) override;
    void Clear(bool onDestroy) override;

    WaitTimeLogic& CooldownLogic() override { return _cooldownLogic; }
    bool ReadyToUse() override { return IsAvailable(); }
    float StartAttackDistance() const override;

    AttackStage Stage() const { return _attackStage; }
    /// The clip's "StartAttack" event: in stage Attack, the hit and the cooldown.
    void StartWaitEndAttack();
    /// The clip's "EndAttack" event: after the hit, the end of the play.
    void EndAttack();

private:
    void Hit();
    void Shoot();
    void StopListening();

    AI::Behaviours::SimpleAttack _data;
    UnitInfo* _unitInfo;
    WaitTimeLogic _cooldownLogic;
    AttackStage _attackStage = AttackStage::Attack;
    float _damage = 0.0f;
    engine::ListenerList<>::Token _startToken = 0;
    engine::ListenerList<>::Token _endToken = 0;
    bool _loggedNoDummy = false;
};

}  // namespace game
