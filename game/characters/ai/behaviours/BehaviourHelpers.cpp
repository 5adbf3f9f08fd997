/*
 * Shared steps of the unit behaviours, which reach from a UnitInfo to its target, mover, rotator,
 * animator holder or world. A missing rotator, holder or world makes the acting helpers do
 * nothing, so behaviours call them without checks. Lookups return null instead, and their callers
 * have to test the result.
 */
#include "game/characters/ai/behaviours/BehaviourHelpers.h"

#include "game/characters/ai/AIBrain.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/units/TransformRotator.h"
#include "game/characters/units/UnitUtils.h"
#include "game/frame/utils/TransformExtensions.h"

#include <stdexcept>

namespace game::BehaviourHelpers {

UnitInfo& UnitInfoOf(const AIBrain& brain) {
    // The cast gives null both for a brain without information and for one holding another kind,
    // so both end in the exception.
    auto* info = dynamic_cast<UnitInfo*>(brain.Info());
    if (!info) throw std::logic_error("AIBrain: a unit behaviour needs a brain initialised with a UnitInfo");
    return *info;
}

Targetable* TargetOf(const UnitInfo& info) {
    // The component is read only once a target is known to exist. The reference in it can still be
    // empty, so null remains possible after this check.
    if (!UnitUtils::HasAttackTarget(info.PackedEntity())) return nullptr;
    return UnitUtils::GetAttackTargetComponent<RefComponent<Targetable>>(info.PackedEntity()).Value.Get();
}

TransformRotator* RotatorOf(const UnitInfo& info) {
    const AMoveAgent* agent = info.MoveAgent();
    return agent ? agent->TransformRotator() : nullptr;
}

void SetTrigger(const UnitInfo& info, const std::string& name) {
    if (IAnimatorHolder* holder = info.AnimatorHolder()) holder->SetTrigger(name);
}

void FaceTarget(const UnitInfo& info, bool endWhenNone) {
    TransformRotator* rotator = RotatorOf(info);
    if (!rotator) return;
    const engine::Transform* own = info.GetTransform();
    const Targetable* target = TargetOf(info);
    glm::quat rotation;
    // The rotation is used only if TryGetTargetRotation succeeds. Otherwise, without endWhenNone,
    // a turn already under way is left as it is.
    if (own && target &&
        TransformExtensions::TryGetTargetRotation(*own, target->GetTransform()->Position(), rotation))
        rotator->SetRotation(rotation);
    else if (endWhenNone)
        rotator->EndRotation();
}

void EndRotation(const UnitInfo& info) {
    if (TransformRotator* rotator = RotatorOf(info)) rotator->EndRotation();
}

std::string UnitName(const UnitInfo& info) {
    const engine::Transform* transform = info.GetTransform();
    return transform ? transform->GetGameObject()->Name() : std::string("(gone)");
}

// The entity is the one to be hurt; the unit's information supplies only the world.
void Damage(const UnitInfo& info, int entity, float value) {
    if (engine::EcsWorld* world = info.World())
        EcsFactory::CreateDamageComponent(entity, *world, value, DamageReason::Unit);
}

}  // namespace game::BehaviourHelpers
