/*
 * Delegates the strike to the Spider under the unit's view and reacts to its two callbacks. Play
 * starts the cooldown and passes the target's transform to the spider; one callback requests
 * damage on the unit's current target, the other clears _isAttack and so ends the play. Both
 * callbacks hold only a weak pointer to _self, so they do nothing once the behaviour is destroyed.
 */
#include "game/characters/ai/behaviours/SpiderAttackBehaviour.h"

#include "engine/core/Log.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/behaviours/BehaviourHelpers.h"
#include "game/characters/health/Health.h"
#include "game/characters/spider/Spider.h"
#include "game/characters/units/UnitUtils.h"
#include "game/characters/units/UnitView.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/settings/GameSettings.h"

namespace game {

std::unique_ptr<Behaviour> AI::Behaviours::SpiderAttack::Create(AIBrain& brain) const {
    return std::make_unique<SpiderAttackBehaviour>(*this, brain, BehaviourHelpers::UnitInfoOf(brain));
}

SpiderAttackBehaviour::SpiderAttackBehaviour(const AI::Behaviours::SpiderAttack& data, AIBrain& brain,
                                             UnitInfo& unitInfo)
    : Behaviour(brain),
      _data(data),
      _unitInfo(&unitInfo),
      _self(std::make_shared<SpiderAttackBehaviour*>(this)) {
    _damage = _unitInfo->StatsInfo().GetValue(Stats::StatType::Damage);
}

// A spider that was found is kept for later calls. A failed search sets _loggedNoSpider, after
// which the first line returns null without searching or logging again. A unit with no view counts
// as having no spider.
Spider* SpiderAttackBehaviour::FindSpider() {
    if (_spider || _loggedNoSpider) return _spider.Get();
    const UnitView* view = _unitInfo->UnitView();
    if (Spider* spider = view ? view->GetComponentInChildren<Spider>(true) : nullptr)
        _spider = engine::ObjRef<Spider>(spider);
    else {
        engine::Log::Error("SpiderAttack: the unit " + BehaviourHelpers::UnitName(*_unitInfo) +
                           " has no Spider under its view; it never attacks this way");
        _loggedNoSpider = true;
    }
    return _spider.Get();
}

bool SpiderAttackBehaviour::IsAvailable() {
    // FindSpider stands last, so the search and its possible error wait until the unit could
    // otherwise attack.
    return BehaviourHelpers::UnitHas<CanAttack>(*_unitInfo) && !_cooldownLogic.IsWait() && FindSpider();
}

bool SpiderAttackBehaviour::IsPlay() {
    return BehaviourHelpers::UnitHas<CanAttack>(*_unitInfo) && _isAttack;
}

float SpiderAttackBehaviour::StartAttackDistance() const {
    return _unitInfo->AttackRadius() *
           AssetsManager::Settings().AgroUnitStopDistanceFromAttackRadiusMultiplier;
}

void SpiderAttackBehaviour::Play() {
    // The cooldown runs from the start of the strike, not from its damage, and it is spent even
    // when the checks below find no target.
    _cooldownLogic.Clear();
    _cooldownLogic.SetMaxWaitTime(_data.Cooldown);
    _cooldownLogic.Start();
    // Set before Spider::Attack is called, so an end callback fired inside that call would not be
    // overwritten.
    _isAttack = true;
    Spider* spider = FindSpider();
    const Targetable* target = BehaviourHelpers::TargetOf(*_unitInfo);
    if (!spider || !target) {
        _isAttack = false;
        return;
    }
    const std::weak_ptr<SpiderAttackBehaviour*> self = _self;
    spider->Attack(
        target->GetTransform(),
        [self] {
            if (const auto alive = self.lock()) (*alive)->OnDamage();
        },
        [self] {
            if (const auto alive = self.lock()) (*alive)->_isAttack = false;
        });
}

void SpiderAttackBehaviour::OnDamage() {
    // Checked again because the unit may have lost CanAttack between Play and this callback.
    if (!BehaviourHelpers::UnitHas<CanAttack>(*_unitInfo)) return;
    const engine::EcsPackedEntityWithWorld& unit = _unitInfo->PackedEntity();
    if (!UnitUtils::HasAttackTargetComponent<RefComponent<Health>>(unit)) return;
    const Health* health = UnitUtils::GetAttackTargetComponent<RefComponent<Health>>(unit).Value.Get();
    if (health && !health->IsDied()) BehaviourHelpers::Damage(*_unitInfo, health->EcsEntity(), _damage);
}

void SpiderAttackBehaviour::Clear(bool onDestroy) {
    if (!onDestroy) BehaviourHelpers::EndRotation(*_unitInfo);
}

}  // namespace game
