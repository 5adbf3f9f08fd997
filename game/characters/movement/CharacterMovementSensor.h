#pragma once
/// Probes the ground below a character (one ray from the capsule's centre) and the water around
/// it (one ray down onto the water layers), and keeps the results for the movement controller.
#include "engine/content/LayerMask.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace game {

class CharacterMovementSensor : public engine::Component {
public:
    // Settings.
    float _stepHeightRatio = 0.25f;  ///< share of the height below the capsule the sensor bridges
    float _colliderHeight = 2.0f;
    float _colliderThickness = 1.0f;
    glm::vec3 _colliderOffset{0.0f};  ///< in units of _colliderHeight
    float _waterUpSearchLenght = 100.0f;
    engine::LayerMask _waterLayerMask{16};  ///< layer 4 only
    /// The point that must be in the water; the object's own transform when unset.
    engine::ObjRef<engine::Transform> _waterPivot;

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

    engine::Transform* WaterPivot() const {
        engine::Transform* pivot = _waterPivot.Get();
        return pivot ? pivot : GetTransform();
    }
    glm::vec3 WaterPivotPoint() const { return WaterPivot()->Position(); }

    template <class V>
    void Visit(V& v) {
        v("_stepHeightRatio", _stepHeightRatio);
        v("_colliderHeight", _colliderHeight);
        v("_colliderThickness", _colliderThickness);
        v("_colliderOffset", _colliderOffset);
        v("_waterUpSearchLenght", _waterUpSearchLenght);
        v("_waterLayerMask", _waterLayerMask);
        v("_waterPivot", _waterPivot);
    }
};

}  // namespace game
