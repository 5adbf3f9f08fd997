#pragma once
/// The first-person look: the look input turns the body's target heading at once and the body
/// eases towards it; the camera pivot tilts within the pitch limits. Players in a vehicle are left
/// to the vehicle's camera.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class FPSCameraHolder;
struct PlayerInputData;

class FPSCameraSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// The look input of a frame: the look joystick always, the aim and tool joysticks while held,
    /// so aiming turns the view too.
    static glm::vec2 LookInput(const PlayerInputData& input);
    /// One frame of the look on one holder, `dt` in seconds of scaled time.
    static void Look(FPSCameraHolder& holder, glm::vec2 look, float dt);

private:
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<FPSCameraHolder>>* _holders = nullptr;
};

}  // namespace game
