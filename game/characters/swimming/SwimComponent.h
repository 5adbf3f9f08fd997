#pragma once
/// On a body that floats in water volumes: its tuning, the water probes that find the surface
/// around its water pivot, and the dip-and-bob state that the swimming system drives. The body's
/// object needs a rigid body and a collector, so that the water's trigger events reach its entity.
#include "engine/content/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace game {

class SwimComponent : public AEcsComponent {
public:
    enum class SwimStatus : int32_t {
        None = 0,   ///< not in water
        Enter = 1,  ///< inside a water volume but above its surface
        Swim = 2,
    };

    // Tuning.
    float _upSearchLenght = 100.0f;  ///< how far above (below, for inverse water) the pivot the probe starts
    float _enterWaterAcceleration = 20.0f;  ///< factor on the last step's fall that sets the dip
    float _bounce = 2.0f;      ///< bob speed, and the fastest pull to the surface (units per second)
    float _bounceLerp = 3.0f;  ///< per-second blend factor of the dip and the bob
    /// The point that must be in the water; the object's own transform when unset.
    engine::ObjRef<engine::Transform> _waterPivot;
    engine::LayerMask _waterLayerMask{16};  ///< layer 4 only

    // Run-time state.
    glm::vec3 DeltaPosition{0.0f};  ///< the object's displacement over the last physics step
    SwimStatus _status = SwimStatus::None;
    bool InverseWater = false;  ///< the status came from the inverse probe
    glm::vec3 WaterLevel{0.0f};
    glm::vec3 BounceDown{0.0f};  ///< velocity of the dip
    glm::vec3 BounceUp{0.0f};    ///< velocity of the bob; not zero while a dip runs

    bool IsInWater() const { return _status == SwimStatus::Swim; }
    void SetIsInWater(bool inWater) { _status = inWater ? SwimStatus::Swim : SwimStatus::None; }

    engine::Transform* WaterPivot() const {
        engine::Transform* pivot = _waterPivot.Get();
        return pivot ? pivot : GetTransform();
    }
    glm::vec3 WaterPivotPoint() const { return WaterPivot()->Position(); }

    /// The rigid body on this object, looked for once (at wake-up); without one the body cannot
    /// swim and one error line names the object.
    engine::Rigidbody* RB();

    /// Runs the normal probe and, when it finds no swimming, the inverse one, whose result stands
    /// when it finds inverse water. `previous` is the status before this check: the band above a
    /// surface (below an inverse water's lowest face) keeps only a body that was swimming before.
    void CheckWater(SwimStatus previous);

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<SwimComponent>(world, entity);
    }
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    /// Tells, once per volume for the whole run, that a water volume without a collector raises
    /// nothing (naming the first body that touched it).
    void OnTriggerEnter(engine::Collider* other) override;

    template <class V>
    void Visit(V& v) {
        v("_upSearchLenght", _upSearchLenght);
        v("_enterWaterAcceleration", _enterWaterAcceleration);
        v("_bounce", _bounce);
        v("_bounceLerp", _bounceLerp);
        v("_waterPivot", _waterPivot);
        v("_waterLayerMask", _waterLayerMask);
        v("DeltaPosition", DeltaPosition);
        v("_status", _status, engine::FieldOptions::EnumAsName);
        v("InverseWater", InverseWater);
        v("WaterLevel", WaterLevel);
        v("BounceDown", BounceDown);
        v("BounceUp", BounceUp);
    }

private:
    SwimStatus NormalProbe(glm::vec3 pivot, SwimStatus previous);
    SwimStatus InverseProbe(glm::vec3 pivot, SwimStatus previous);

    engine::ObjRef<engine::Rigidbody> _rigidbody;
    bool _bodyLookedFor = false;
    glm::vec3 _lastPosition{0.0f};
    std::array<engine::RaycastHit, 32> _hits;
};
ENGINE_ENUM_NAMES(SwimComponent::SwimStatus, {{SwimComponent::SwimStatus::None, "None"},
                                              {SwimComponent::SwimStatus::Enter, "Enter"},
                                              {SwimComponent::SwimStatus::Swim, "Swim"}})

}  // namespace game
