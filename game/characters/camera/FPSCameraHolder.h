#pragma once
/// On the player's root: the first-person camera it carries and the view's tuning. (The look
/// system that turns the body and tilts the pivot joins with the player's view.)
#include "engine/render/VirtualCamera.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class FPSCameraHolder : public AEcsComponent {
public:
    /// The player's virtual camera; its follow target is the camera pivot.
    engine::ObjRef<engine::VirtualCamera> Camera;
    float RotationSpeed = 1.0f;  ///< degrees per second per unit of look input
    float RubberMod = 5.0f;
    float TopClamp = 90.0f;
    float BottomClamp = -90.0f;
    float RotationVelocity = 0.0f;   ///< run-time
    float FollowTargetPitch = 0.0f;  ///< run-time

    /// The camera pivot (the virtual camera's follow target), or none.
    engine::Transform* CameraTarget() const {
        const engine::VirtualCamera* camera = Camera.Get();
        return camera ? camera->Follow.Get() : nullptr;
    }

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
};

}  // namespace game
