#pragma once
/// The spider's attack: while the unit can attack and its cooldown does not run, it asks the
/// Spider under its view to strike the target; the strike's damage comes when the tentacle
/// reaches it, and the play ends when the tentacle is back.
#include "engine/scene/ObjRef.h"
#include "game/characters/ai/Behaviour.h"

#include <memory>

namespace game {

class Spider;
class UnitInfo;

namespace AI::Behaviours {
class SpiderAttack : public BehaviourData, public IUnitBehaviourData {
public:
    float Cooldown = 2.0f;

    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override;

    template <class V>
    void Visit(V& v) {
        v("Cooldown", Cooldown);
    }
};
}  // namespace AI::Behaviours

class SpiderAttackBehaviour final : public Behaviour, public ICooldownBehaviour, public IAttackBehaviour {
public:
    SpiderAttackBehaviour(const AI::Behaviours::SpiderAttack& data, AIBrain& brain, UnitInfo& unitInfo);

    /// CanAttack, the cooldown does not run, and there is a Spider under the view (a unit
    /// without one logs that once and never attacks this way).
    bool IsAvailable() override;
    bool IsPlay() override;
    void Play() override;
    void DoUpdate(float) override {}
    void Clear(bool onDestroy) override;

    WaitTimeLogic& CooldownLogic() override { return _cooldownLogic; }
    bool ReadyToUse() override { return IsAvailable(); }
    float StartAttackDistance() const override;

private:
    ::game::Spider* FindSpider();
    void OnDamage();

    AI::Behaviours::SpiderAttack _data;
    UnitInfo* _unitInfo;
    WaitTimeLogic _cooldownLogic;
    bool _isAttack = false;
    float _damage = 0.0f;
    engine::ObjRef<::game::Spider> _spider;
    bool _loggedNoSpider = false;
    // The spider's routine may outlive the behaviour; its callbacks check this first.
    std::shared_ptr<SpiderAttackBehaviour*> _self;
};

}  // namespace game
