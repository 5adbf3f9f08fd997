#pragma once
/// What several behaviour kinds do alike: reach the unit's information, its attack target and its
/// mover, set an animator trigger and turn the unit towards its target.
#include "game/characters/units/UnitInfo.h"
#include "game/frame/ecs/EcsFactory.h"

#include <string>

namespace game {

class AIBrain;
class Targetable;
class TransformRotator;

namespace BehaviourHelpers {

/// The brain's information as a unit's; a brain of something else is a programming error.
UnitInfo& UnitInfoOf(const AIBrain& brain);
/// The Targetable of the unit's attack target; none without one.
Targetable* TargetOf(const UnitInfo& info);
/// Whether the unit's own entity carries T.
template <class T>
bool UnitHas(const UnitInfo& info) {
    return EcsFactory::Has<T>(info.PackedEntity());
}
/// The unit's rotator; none without a mover or a rotator.
TransformRotator* RotatorOf(const UnitInfo& info);
/// Sets the trigger through the unit's animator holder; nothing without one.
void SetTrigger(const UnitInfo& info, const std::string& name);
/// Turns the unit towards its target's position on the horizontal plane. With no target, or the
/// target straight above or below, the turn ends when `endWhenNone` is set.
void FaceTarget(const UnitInfo& info, bool endWhenNone);
/// Ends the rotator's turn.
void EndRotation(const UnitInfo& info);
/// The name of the unit's object, for log lines.
std::string UnitName(const UnitInfo& info);
/// A damage request of `value` with reason Unit to the entity, in the unit's world.
void Damage(const UnitInfo& info, int entity, float value);

}  // namespace BehaviourHelpers
}  // namespace game
