/*
 * Probes ground and water for a character and keeps the results in fields for the movement code.
 * CheckGround runs the one-time set-up, casts a ray down from the capsule's centre and turns the
 * difference from the wanted distance into an adjustment velocity. CheckWater works apart from it:
 * it needs no set-up and looks only at the water layers.
 */
#include "game/characters/movement/CharacterMovementSensor.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/frame/utils/Helper.h"

namespace game {

engine::CapsuleCollider* CharacterMovementSensor::Capsule() {
    if (!_capsuleCollider) _capsuleCollider = GetComponent<engine::CapsuleCollider>();
    return _capsuleCollider.Get();
}

void CharacterMovementSensor::Init() {
    // Set first, so the set-up runs once even when the capsule is missing. The ground mask comes
    // from the layer the object has now; a later layer change is not picked up.
    _wasInit = true;
    _groundLayerMask = static_cast<uint32_t>(Helper::CalculateLayerMask(GetGameObject()->Layer(), false));
    RecalculateColliderDimensions();
}

void CharacterMovementSensor::RecalculateColliderDimensions() {
    const float length = GroundLength();
    _baseSensorRange = length * 1.001f;
    _castLength = length;
    engine::CapsuleCollider* capsule = Capsule();
    if (!capsule) {
        engine::Log::Error("CharacterMovementSensor on " + Name() + ": no CapsuleCollider");
        return;
    }
    float height = _colliderHeight;
    glm::vec3 center = _colliderOffset * _colliderHeight;
    float radius = _colliderThickness / 2.0f;
    // With height 2 and step ratio 0.25 the capsule shrinks to 1.5 and its centre rises by 0.25,
    // so the top stays put and the lowest 0.5 is left free.
    center += glm::vec3(0.0f, 1.0f, 0.0f) * (_stepHeightRatio * height / 2.0f);
    height *= 1.0f - _stepHeightRatio;
    if (radius > height / 2.0f) radius = height / 2.0f;
    capsule->SetHeight(height);
    capsule->SetCenter(center);
    capsule->SetRadius(radius);
}

void CharacterMovementSensor::CheckGround(float dt) {
    if (!_wasInit) Init();
    CurrentGroundAdjustmentVelocity = glm::vec3(0.0f);
    _castLength = _baseSensorRange + (IsUsingExtendedSensorRange ? _colliderHeight * _stepHeightRatio : 0.0f);
    CastGround();
    IsGrounded = HasDetectedHit;
    // A frame of zero length gets no adjustment, as dt is the divisor. With the default sizes the
    // ground is held 1.25 below the centre: a hit at 1.2 with dt 0.02 gives 2.5 upward, one at
    // 1.35 gives 5 downward.
    if (HasDetectedHit && dt > 0.0f)
        CurrentGroundAdjustmentVelocity = GetTransform()->Up() * ((GroundLength() - HitDistance) / dt);
}

void CharacterMovementSensor::CastGround() {
    const glm::vec3 up = GetTransform()->Up();
    HasDetectedHit = false;
    HitPosition = glm::vec3(0.0f);
    HitNormal = up;
    HitDistance = 0.0f;
    engine::CapsuleCollider* capsule = Capsule();
    if (!capsule) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(capsule->GetBounds().Center, -up, hit, _castLength, _groundLayerMask,
                                 engine::QueryTriggerInteraction::Ignore)) {
        HitPosition = hit.Point;
        HitNormal = hit.Normal;
        HitDistance = hit.Distance;
        HasDetectedHit = true;
    }
}

void CharacterMovementSensor::CheckWater() {
    const glm::vec3 pivot = WaterPivotPoint();
    const float height = GetTransform()->Position().y;
    const glm::vec3 origin = pivot + glm::vec3(0.0f, _waterUpSearchLenght, 0.0f);
    // Water volumes are triggers, so this probe sees them.
    const int count = engine::Physics::RaycastNonAlloc(
        origin, glm::vec3(0.0f, -1.0f, 0.0f), _hits, pivot.y - height + _waterUpSearchLenght,
        _waterLayerMask.value, engine::QueryTriggerInteraction::Collide);
    if (count == 0) {
        InWater = false;
        return;
    }
    bool inside = false;
    glm::vec3 level{0.0f};
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = _hits[static_cast<size_t>(i)];
        if (const engine::Collider* collider = hit.GetCollider())
            if (collider->Contains(pivot, WaterInsideTolerance)) inside = true;
        // Keeps the highest surface, whatever the order of the hits.
        if (i == 0 || hit.Point.y >= level.y) level = hit.Point;
    }
    if (!inside) {
        InWater = false;
        return;
    }
    WaterLevel = level;
    // Being inside one of the volumes is not enough; the pivot may be at most 0.1 above the
    // highest surface, so 0.05 above counts and 0.2 does not.
    InWater = pivot.y <= level.y || pivot.y - level.y <= WaterInsideTolerance;
}

}  // namespace game
