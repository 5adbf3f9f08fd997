/*
 * Fires a continuous beam at the unit's target. Each update turns the body, casts a ray along the
 * pitched beam, deals damage if the cooldown has run out and then draws the beam to where the ray
 * ended. Aim leaves its result in the raycast fields, which the damage and drawing steps read, so
 * it has to run before both. The cooldown is not reset by Play or Clear, so what is left of it
 * carries over to the next attack.
 */
#include "game/characters/ai/behaviours/LaserAttackBehaviour.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/behaviours/BehaviourHelpers.h"
#include "game/characters/health/Health.h"
#include "game/characters/units/Targetable.h"
#include "game/frame/utils/Helper.h"

#include <cmath>

namespace game {

std::unique_ptr<Behaviour> AI::Behaviours::LaserAttack::Create(AIBrain& brain) const {
    return std::make_unique<LaserAttackBehaviour>(*this, brain, BehaviourHelpers::UnitInfoOf(brain));
}

LaserAttackBehaviour::LaserAttackBehaviour(const AI::Behaviours::LaserAttack& data, AIBrain& brain,
                                           UnitInfo& unitInfo)
    : Behaviour(brain), _data(data), _unitInfo(&unitInfo) {
    // Both stats are copied once, so later changes to them do not reach this behaviour.
    _damage = _unitInfo->StatsInfo().GetValue(Stats::StatType::Damage);
    _attackRadius = _unitInfo->AttackRadius();
}

Laser* LaserAttackBehaviour::BeamOrLog() {
    Laser* beam = _data.Laser.Get();
    // IsPlay comes through here as well as IsAvailable, so the flag keeps the error from repeating
    // on every check.
    if (!beam && !_loggedNoBeam) {
        engine::Log::Error("LaserAttack: the unit " + BehaviourHelpers::UnitName(*_unitInfo) +
                           " has no Laser; it never fires it");
        _loggedNoBeam = true;
    }
    return beam;
}

bool LaserAttackBehaviour::IsAvailable() {
    // CanAttack is tested first, so a missing beam is reported only when the unit could otherwise
    // attack.
    return BehaviourHelpers::UnitHas<CanAttack>(*_unitInfo) && BeamOrLog();
}

void LaserAttackBehaviour::Play() {
    if (Laser* beam = _data.Laser.Get()) beam->SetActiveAllEffects(true);
    BehaviourHelpers::SetTrigger(*_unitInfo, _data.AttackTriggerName);
}

void LaserAttackBehaviour::Aim(const Laser& beam, glm::vec3 aimPoint) {
    const glm::vec3 origin = beam.Transform()->Position();
    glm::vec3 forward = beam.Transform()->Forward();
    // Only the beam's heading is kept; the pitch is worked out afresh below, so the beam's own
    // tilt does not add to it.
    forward.y = 0.0f;
    forward = engine::Vec3::Normalized(forward);

    // The body turns the beam sideways; here it only pitches towards the aim point.
    const glm::vec3 toTarget = aimPoint - origin;
    const glm::vec3 flat(toTarget.x, 0.0f, toTarget.z);
    float elevation = 0.0f;
    // An aim point straight above or below leaves no flat direction to measure from, so the
    // elevation stays 0 and the beam is level.
    if (engine::Vec3::Normalized(flat) != glm::vec3(0.0f) &&
        engine::Vec3::Normalized(toTarget) != glm::vec3(0.0f))
        elevation = glm::radians(engine::Vec3::Angle(flat, toTarget));
    // The angle has no sign, so the heights supply it. With the origin 1 above the aim point and 1
    // away on the flat, 45 degrees becomes -45, and the direction is about 0.707 forward and 0.707
    // down.
    if (aimPoint.y <= origin.y) elevation = -elevation;
    _raycastDirection = forward * std::cos(elevation) + glm::vec3(0.0f, 1.0f, 0.0f) * std::sin(elevation);

    // Cleared so that a miss does not keep the previous hit.
    _raycastHit = engine::RaycastHit{};
    _raycastHitFound =
        engine::Physics::Raycast(origin, _raycastDirection, _raycastHit, _attackRadius,
                                 engine::Layers::AllLayers, engine::QueryTriggerInteraction::Ignore);
}

void LaserAttackBehaviour::DoUpdate(float delta) {
    Laser* beam = _data.Laser.Get();
    const Targetable* target = BehaviourHelpers::TargetOf(*_unitInfo);
    if (!beam || !target) return;
    BehaviourHelpers::FaceTarget(*_unitInfo, false);
    Aim(*beam, target->AimPoint()->Position());

    _damageCooldown -= delta;
    if (_damageCooldown <= 0.0f) {
        // The cooldown restarts even if nothing is hurt, and any overshoot is dropped: at 0.1 s
        // with updates of 0.04 s, damage falls on every third update, 0.12 s apart.
        _damageCooldown = _data.DamageCooldown;
        // Whatever the beam hits is hurt, not only the target.
        const engine::Collider* hit = _raycastHitFound ? _raycastHit.GetCollider() : nullptr;
        // The collider may sit on a child of the object that carries the Health, so the search
        // goes up through the parents.
        const Health* health =
            hit ? Helper::GetComponentInParentRecursive<Health>(hit->GetGameObject()) : nullptr;
        if (health && health->IsEcsInited) BehaviourHelpers::Damage(*_unitInfo, health->EcsEntity(), _damage);
    }

    const glm::vec3 origin = beam->Transform()->Position();
    // On a miss the beam is drawn to its full reach, the attack radius, which is also the length
    // of the ray.
    beam->EndPoint = _raycastHitFound ? _raycastHit.Point : origin + _raycastDirection * _attackRadius;
    beam->UpdateLaser(true);
    if (_raycastHitFound) beam->UpdateHitEffect(_raycastHit.Point, _raycastHit.Normal);
    beam->SetActiveHitEffect(_raycastHitFound);
}

void LaserAttackBehaviour::Clear(bool onDestroy) {
    if (onDestroy) return;
    BehaviourHelpers::EndRotation(*_unitInfo);
    if (Laser* beam = _data.Laser.Get()) {
        beam->UpdateLaser(false);
        beam->SetActiveAllEffects(false);
    }
}

}  // namespace game
