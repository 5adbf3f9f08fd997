#pragma once
/// Probes the ground below a character (one ray from the capsule's centre) and the water around
/// it (one ray down onto the water layers), and keeps the results for the movement controller.
#include "engine/content/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace game {

class CharacterMovementSensor : public engine::Component {
public:
    /// How far above a water volume the water pivot still counts as inside it: the band in which
    /// a pivot just above the surface is still in the water.
    static constexpr float WaterInsideTolerance = 0.1f;

    // Settings.
    float _stepHeightRatio = 0.25f;  ///< share of the height below the capsule the sensor bridges
    float _colliderHeight = 2.0f;
    float _colliderThickness = 1.0f;
    glm::vec3 _colliderOffset{0.0f};  ///< in units of _colliderHeight
    float _waterUpSearchLenght = 100.0f;
    engine::LayerMask _waterLayerMask{16};  ///< layer 4 only
    /// The point that must be in the water; the object's own transform when unset.
    engine::ObjRef<engine::Transform> _waterPivot;
    /// The character's capsule; the one on this object when unset.
    engine::ObjRef<engine::CapsuleCollider> _capsuleCollider;

    // Results.
    bool InWater = false;
    glm::vec3 WaterLevel{0.0f};
    bool IsGrounded = false;
    bool HasDetectedHit = false;
    glm::vec3 HitPosition{0.0f};
    glm::vec3 HitNormal{0.0f, 1.0f, 0.0f};
    float HitDistance = 0.0f;
    glm::vec3 CurrentGroundAdjustmentVelocity{0.0f};
    bool IsUsingExtendedSensorRange = true;

    /// The ground probe: on the first call the sensor sets itself up (ground layers from the
    /// collision matrix, the capsule's dimensions); with a hit the adjustment velocity puts the
    /// ground at exactly step height below the capsule within one frame of `dt` seconds.
    void CheckGround(float dt);
    /// The water probe: whether the water pivot is inside a water volume at or near its surface.
    void CheckWater();
    /// Fits the capsule to the sensor's settings: the lower step-height share of the character is
    /// left to the sensor.
    void RecalculateColliderDimensions();

    uint32_t GroundLayerMask() const { return _groundLayerMask; }
    float BaseSensorRange() const { return _baseSensorRange; }
    float CastLength() const { return _castLength; }
    engine::CapsuleCollider* Capsule();

    engine::Transform* WaterPivot() const {
        engine::Transform* pivot = _waterPivot.Get();
        return pivot ? pivot : GetTransform();
    }
    glm::vec3 WaterPivotPoint() const { return WaterPivot()->Position(); }

    template <class V>
    void Visit(V& v) {
        v("_capsuleCollider", _capsuleCollider);
        v("_stepHeightRatio", _stepHeightRatio);
        v("_colliderHeight", _colliderHeight);
        v("_colliderThickness", _colliderThickness);
        v("_colliderOffset", _colliderOffset);
        v("_waterUpSearchLenght", _waterUpSearchLenght);
        v("_waterLayerMask", _waterLayerMask);
        v("_waterPivot", _waterPivot);
    }

private:
    void Init();
    void CastGround();
    /// The height below the capsule's centre the ground is held at.
    float GroundLength() const {
        return _colliderHeight * _stepHeightRatio + _colliderHeight * (1.0f - _stepHeightRatio) * 0.5f;
    }

    bool _wasInit = false;
    uint32_t _groundLayerMask = 0;
    float _baseSensorRange = 0.0f;
    float _castLength = 0.0f;
    std::array<engine::RaycastHit, 32> _hits;
};

}  // namespace game
