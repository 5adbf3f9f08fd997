#pragma once
/// On the player's root: the first-person camera it carries, the view's tuning and the look state.
/// Looking left and right turns the whole body towards a target heading; looking up and down tilts
/// only the camera pivot.
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Math.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <optional>

namespace game {

class FPSCameraHolder : public AEcsComponent {
public:
    /// The player's virtual camera; its follow target is the camera pivot.
    engine::ObjRef<engine::VirtualCamera> Camera;
    float RotationSpeed = 1.0f;  ///< degrees per second per unit of look input
    float RubberMod = 5.0f;      ///< per-second easing factor of the body towards its target yaw
    float TopClamp = 90.0f;
    float BottomClamp = -90.0f;
    float RotationVelocity = 0.0f;   ///< run-time: this frame's yaw change, degrees
    float FollowTargetPitch = 0.0f;  ///< run-time: the pivot's pitch, degrees

    /// The camera pivot (the virtual camera's follow target), or none.
    engine::Transform* CameraTarget() const {
        const engine::VirtualCamera* camera = Camera.Get();
        return camera ? camera->Follow.Get() : nullptr;
    }
    engine::Transform* Transform() const { return GetTransform(); }

    /// The Euler angles (degrees) the body eases towards. Read first while unset, it takes the
    /// body's current rotation, so a new player keeps its spawn heading.
    glm::vec3 TargetRotation() {
        if (!_targetRotation) _targetRotation = engine::Quat::ToEuler(Transform()->Rotation());
        return *_targetRotation;
    }
    /// Teleports that turn the player write this, or the easing would turn the body back.
    void SetTargetRotation(glm::vec3 degrees) { _targetRotation = degrees; }

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<FPSCameraHolder>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("Camera", Camera);
        v("RotationSpeed", RotationSpeed);
        v("RubberMod", RubberMod);
        v("TopClamp", TopClamp);
        v("BottomClamp", BottomClamp);
    }

private:
    std::optional<glm::vec3> _targetRotation;
};

}  // namespace game
