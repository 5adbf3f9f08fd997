/*
 * Holds what behaviours ask about a unit, and keeps it answerable while the objects behind it
 * disappear. The constructor turns the stats and the list of attacked sides into plain numbers, so
 * that per-frame queries need no lookup. View, mover, body and settings sit behind references that
 * are resolved on each call, and the world behind a weak pointer, so a UnitInfo does not keep the
 * world alive.
 */
#include "game/characters/units/UnitInfo.h"

#include "game/characters/units/UnitData.h"
#include "game/characters/units/UnitUtils.h"
#include "game/characters/units/UnitView.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/utils/TransformExtensions.h"

namespace game {

AIInfo::AIInfo(AMoveAgent* moveAgent, std::shared_ptr<IAnimatorHolder> animatorHolder,
               Stats::StatsInfo statsInfo)
    : _moveAgent(moveAgent), _animatorHolder(std::move(animatorHolder)), _statsInfo(std::move(statsInfo)) {}

// The statsInfo parameter has been moved into the base by the time the body runs, so the body has
// to read _statsInfo.
UnitInfo::UnitInfo(const std::shared_ptr<engine::EcsWorld>& world,
                   engine::EcsPackedEntityWithWorld packedEntity, const UnitObject& unitObject,
                   ::game::UnitView* unitView, AMoveAgent* moveAgent, ClosestPointFunction getClosestPoint,
                   Stats::StatsInfo statsInfo, engine::Transform* bodyTransform)
    : AIInfo(moveAgent, unitView ? unitView->AnimatorHolder() : nullptr, std::move(statsInfo)),
      _unitObject(&unitObject),
      _unitView(unitView),
      _world(world),
      _packedEntity(std::move(packedEntity)),
      _getClosestPoint(std::move(getClosestPoint)),
      _bodyTransform(bodyTransform) {
    // Stats never change while a unit lives; a missing one is one error line here, not one a frame.
    _attackRadius = _statsInfo.GetValue(Stats::StatType::AttackRadius);
    _agroRadius = _statsInfo.GetValue(Stats::StatType::AgroRadius);
    for (BattleSide side : unitObject.UnitData().AttackPrioritySides) {
        const auto bit = static_cast<uint32_t>(side);
        // Side value 3 sets mask 8, and a duplicate side sets the same bit again. Values of 64 and
        // above are skipped, because shifting a 64-bit number that far is undefined.
        if (bit < 64) _attackedSides |= uint64_t{1} << bit;
    }
}

const UnitData& UnitInfo::Data() const {
    if (const UnitObject* unitObject = _unitObject.Get()) return unitObject->UnitData();
    // One empty object shared by all callers, so the returned reference stays valid after the
    // UnitObject is gone.
    static const ::game::UnitData none;
    return none;
}

::game::UnitView* UnitInfo::UnitView() const {
    return _unitView.Get();
}

engine::EcsWorld* UnitInfo::World() const {
    std::shared_ptr<engine::EcsWorld> world = _world.lock();
    // The shared pointer is released on return, so the result is for immediate use and not for
    // storing.
    return world && world->IsAlive() ? world.get() : nullptr;
}

engine::Transform* UnitInfo::GetTransform() const {
    if (const AMoveAgent* agent = MoveAgent()) return agent->GetTransform();
    return _bodyTransform.Get();
}

glm::vec3 UnitInfo::GetPosition() const {
    const engine::Transform* transform = GetTransform();
    return transform ? transform->Position() : glm::vec3(0.0f);
}

glm::vec3 UnitInfo::GetClosestPoint(glm::vec3 from) const {
    // An empty function is allowed and falls back to the unit's position; calling it would throw.
    return _getClosestPoint ? _getClosestPoint(from) : GetPosition();
}

bool UnitInfo::IsNearTarget(float radius) const {
    if (!UnitUtils::HasAttackTarget(_packedEntity)) return false;
    const Targetable* target =
        UnitUtils::GetAttackTargetComponent<RefComponent<Targetable>>(_packedEntity).Value.Get();
    if (!target) return false;
    // Measured to the target's own position, not to the closest point of its collider.
    return AIUtils::IsNear(GetPosition(), target->GetTransform()->Position(), radius);
}

bool UnitInfo::Attacks(BattleSide side) const {
    const auto bit = static_cast<uint32_t>(side);
    // The range check must come before the shift. With sides 1 and 3 the mask is 10: side 3 gives
    // 10 >> 3 = 1, true; side 2 gives 10 >> 2 = 2, whose lowest bit is 0, false.
    return bit < 64 && (_attackedSides >> bit & 1u) != 0;
}

}  // namespace game
