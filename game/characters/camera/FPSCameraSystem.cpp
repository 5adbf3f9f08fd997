/*
 * Applies the frame's look input to each first-person holder whose player is not in a vehicle. Run
 * reads the input once, LookInput merges the joysticks, and Look updates one holder. Pitch goes
 * straight to the camera pivot, while yaw goes into a stored target that the body follows. The
 * look state lives in the holder, not in this system.
 */
#include "game/characters/camera/FPSCameraSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Math.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/frame/entry/SharedData.h"

#include <algorithm>

namespace game {

void FPSCameraSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "FPSCameraSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<RefComponent<FPSCameraHolder>>().Exc<PlayerInVehicle>().End();
    _holders = &world.GetPool<RefComponent<FPSCameraHolder>>();
}

glm::vec2 FPSCameraSystem::LookInput(const PlayerInputData& input) {
    glm::vec2 look = input.joystickRotate.direction;
    for (const PlayerInputData::JoystickData* held :
         {&input.joystickWeaponAim, &input.joystickTool1, &input.joystickTool2})
        if (held->active) look += held->direction;
    return look;
}

void FPSCameraSystem::Look(FPSCameraHolder& holder, glm::vec2 look, float dt) {
    holder.RotationVelocity = dt * look.x * holder.RotationSpeed;

    // Pushing up looks up, which is a negative turn about the pivot's x axis.
    float pitch = holder.FollowTargetPitch - dt * holder.RotationSpeed * look.y;
    // One full turn is taken off before the clamp: 370 becomes 10, which limits of -90 and 90 let
    // through.
    if (pitch < -360.0f) pitch += 360.0f;
    if (pitch > 360.0f) pitch -= 360.0f;
    // Bottom first, then top: limits set the wrong way round end at the top one.
    pitch = std::min(std::max(pitch, holder.BottomClamp), holder.TopClamp);
    holder.FollowTargetPitch = pitch;
    if (engine::Transform* pivot = holder.CameraTarget())
        pivot->SetLocalRotation(engine::Quat::Euler(pitch, 0.0f, 0.0f));

    const glm::vec3 target = holder.TargetRotation() + glm::vec3(0.0f, holder.RotationVelocity, 0.0f);
    holder.SetTargetRotation(target);
    engine::Transform* body = holder.Transform();
    // With RubberMod 5 and a frame of 0.02 seconds the factor is 0.1, so the body covers about a
    // tenth of the remaining turn.
    body->SetRotation(
        engine::Quat::Lerp(body->Rotation(), engine::Quat::Euler(target), holder.RubberMod * dt));
}

void FPSCameraSystem::Run(engine::EcsSystems&) {
    const PlayerInputData* input = _bus->TryGetEventBodySingleton<PlayerInputData>();
    // Without input the look is zero, but Look still runs so the body can finish easing towards
    // its target.
    const glm::vec2 look = input ? LookInput(*input) : glm::vec2(0.0f);
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_filter)
        if (FPSCameraHolder* holder = _holders->Get(entity).Value.Get()) Look(*holder, look, dt);
}

}  // namespace game
