/*
 * Picks a target for each AI unit in battle, then decides whether the unit can strike it. The
 * first system collects the possible targets once per run, drops held targets that no longer
 * qualify, and stores the nearest attackable one in AttackTarget. The second reads AttackTarget
 * and keeps the CanAttack component in step with the target's health and distance. They share no
 * other state, so CanAttack reflects this frame's choice only when the target system runs first.
 */
#include "game/characters/units/UnitTargetSystems.h"

#include "game/characters/health/Health.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/UnitInfo.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/TransformExtensions.h"

namespace game {
namespace {

// Saves the square root; what it is compared with must be squared too, so a radius of 10 becomes
// 100.
float DistanceSquared(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// The target's entity when it is alive in `world`.
bool UnpackIn(const engine::EcsPackedEntityWithWorld& packed, const engine::EcsWorld& world, int& entity) {
    std::shared_ptr<engine::EcsWorld> owner;
    // Entity ids have meaning only within their own world, so one from another world must not
    // index this world's pools.
    return packed.Unpack(owner, entity) && owner.get() == &world;
}

}  // namespace

void UnitAttackTargetsSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _units = &_world->Filter<Unit>().Inc<ControlledByAIBrain>().Inc<BattleMode>().End();
    _targets = &_world->Filter<RefComponent<Targetable>>().Exc<DisableTarget>().End();
    _unitPool = &_world->GetPool<Unit>();
    _attackTargets = &_world->GetPool<AttackTarget>();
    _targetables = &_world->GetPool<RefComponent<Targetable>>();
    _replaceSides = &_world->GetPool<ReplaceTargetSide>();
    _battleModes = &_world->GetPool<BattleMode>();
    _disabled = &_world->GetPool<DisableTarget>();
}

bool UnitAttackTargetsSystem::Keeps(const AttackTarget& target, glm::vec3 unitPosition,
                                    float agroRadiusSquared) const {
    int entity = -1;
    if (!UnpackIn(target.PackedEntity, *_world, entity)) return false;
    // These checks also guard the reads that follow: Get is called only after Has has confirmed
    // the component.
    if (!_battleModes->Has(entity) || _disabled->Has(entity) || !_targetables->Has(entity)) return false;
    const Targetable* targetable = _targetables->Get(entity).Value.Get();
    return targetable &&
           DistanceSquared(unitPosition, targetable->GetTransform()->Position()) <= agroRadiusSquared;
}

void UnitAttackTargetsSystem::Run(engine::EcsSystems&) {
    // With no AI unit in battle the target list is not built, and existing AttackTarget components
    // stay as they are.
    if (!EcsFactory::HasAny(*_units)) return;
    _candidates.clear();
    for (int entity : *_targets) {
        const Targetable* targetable = _targetables->Get(entity).Value.Get();
        if (!targetable) continue;  // its object is gone; its entity goes at the end of the frame
        // ReplaceTargetSide takes precedence over the side set on the Targetable for as long as
        // the entity has it.
        const BattleSide side =
            _replaceSides->Has(entity) ? _replaceSides->Get(entity).side : targetable->Side;
        // Side and position are copied once here, so the loop over units can compare each unit
        // with each candidate without going back to the pools.
        _candidates.push_back({entity, side, targetable->GetTransform()->Position()});
    }

    for (int unit : *_units) {
        const Unit& data = _unitPool->Get(unit);
        const engine::Transform* transform = data.Transform.Get();
        const UnitInfo* info = data.UnitInfo.get();
        if (!transform || !info) continue;  // a unit whose body is gone has no place to measure from
        const glm::vec3 position = transform->Position();
        const float agroSquared = info->AgroRadius() * info->AgroRadius();

        // A stale target has to go before the search, because the code below reads a remaining one
        // without further checks.
        if (_attackTargets->Has(unit) && !Keeps(_attackTargets->Get(unit), position, agroSquared))
            _attackTargets->Del(unit);

        // -1 means no target yet; bestSquared counts only once best is set.
        int best = -1;
        float bestSquared = 0.0f;
        if (_attackTargets->Has(unit)) {
            // Kept above, so alive with a live Targetable.
            best = _attackTargets->Get(unit).PackedEntity.Id;
            bestSquared =
                DistanceSquared(position, _targetables->Get(best).Value->GetTransform()->Position());
        }
        for (const Candidate& candidate : _candidates) {
            // A unit may itself be targetable and must not choose itself. The held target is
            // skipped because its distance is already in bestSquared.
            if (candidate.Entity == unit || candidate.Entity == best) continue;
            if (!info->Attacks(candidate.Side)) continue;
            const float squared = DistanceSquared(position, candidate.Position);
            // A target exactly at the radius still counts, as it does in Keeps, so one standing on
            // the edge is not picked in one run and dropped for its distance in the next.
            if (squared > agroSquared) continue;
            // Equal distances keep the earlier choice.
            if (best < 0 || squared < bestSquared) {
                // With a held target at squared distance 25, a candidate at 16 takes over, and a
                // second one at 16 does not.
                best = candidate.Entity;
                bestSquared = squared;
            }
        }
        // If nothing was found the unit is left without AttackTarget, since a stale one was
        // deleted above. _units does not filter on AttackTarget, so adding it here does not change
        // the set being looped over.
        if (best >= 0)
            EcsFactory::GetOrCreate<AttackTarget>(unit, *_world).PackedEntity =
                _world->PackEntityWithWorld(best);
    }
}

void UnitCanAttackSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _units = &_world->Filter<Unit>().Inc<ControlledByAIBrain>().End();
    _unitPool = &_world->GetPool<Unit>();
    _attackTargets = &_world->GetPool<AttackTarget>();
    _canAttack = &_world->GetPool<CanAttack>();
    _targetables = &_world->GetPool<RefComponent<Targetable>>();
    _healths = &_world->GetPool<RefComponent<Health>>();
}

// Each missing piece on either side, from the target's entity to the unit's own body, means no
// attack rather than an error.
bool UnitCanAttackSystem::CanAttackNow(int unit) const {
    if (!_attackTargets->Has(unit)) return false;
    int target = -1;
    if (!UnpackIn(_attackTargets->Get(unit).PackedEntity, *_world, target)) return false;
    if (!_healths->Has(target) || !_targetables->Has(target)) return false;
    const Health* health = _healths->Get(target).Value.Get();
    const Targetable* targetable = _targetables->Get(target).Value.Get();
    // A target whose health has run out may still be held in AttackTarget, so death is checked
    // here.
    if (!health || health->IsDied() || !targetable) return false;
    const Unit& data = _unitPool->Get(unit);
    const engine::Transform* transform = data.Transform.Get();
    if (!transform || !data.UnitInfo) return false;
    // Distance runs between the two transforms' positions, with the radius UnitInfo read from the
    // stats at construction.
    return AIUtils::IsNear(transform->Position(), targetable->GetTransform()->Position(),
                           data.UnitInfo->AttackRadius());
}

void UnitCanAttackSystem::Run(engine::EcsSystems&) {
    for (int unit : *_units) {
        const bool can = CanAttackNow(unit);
        // The component is touched only when the answer changes, which also avoids adding it
        // twice. At most one of the two lines acts in a run.
        if (_canAttack->Has(unit) && !can) _canAttack->Del(unit);
        if (!_canAttack->Has(unit) && can) _canAttack->Add(unit);
    }
}

}  // namespace game
