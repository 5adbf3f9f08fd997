/*
 * Feeds one input record to the movement update of each character on foot, once per run. Init must
 * come first: it fetches the event bus, the pool and two filters that split the characters by
 * PlayerInVehicle, and Run uses these without a check.
 */
#include "game/characters/movement/CharacterMovementSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/frame/entry/SharedData.h"

namespace game {

void CharacterMovementSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "CharacterMovementSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _walking = &world.Filter<RefComponent<CharacterMovement>>().Exc<PlayerInVehicle>().End();
    _inVehicle = &world.Filter<RefComponent<CharacterMovement>>().Inc<PlayerInVehicle>().End();
    _movements = &world.GetPool<RefComponent<CharacterMovement>>();
}

engine::Transform* CharacterMovementSystem::CameraTransform() {
    // With no main camera the result is null and the search repeats at the next call; swimming
    // then uses the character's own axes.
    if (!_cameraTransform)
        if (engine::Camera* camera = engine::Camera::Main()) _cameraTransform = camera->GetTransform();
    return _cameraTransform.Get();
}

void CharacterMovementSystem::Run(engine::EcsSystems&) {
    // The input system makes the record at start; a pipeline without one moves with no input.
    static const PlayerInputData blank;
    // Read once and shared by all walking characters. The update still runs on the blank record,
    // so gravity, friction and state changes go on without input.
    const PlayerInputData* found = _bus->TryGetEventBodySingleton<PlayerInputData>();
    const PlayerInputData& input = found ? *found : blank;
    const float dt = engine::Time::DeltaTime();
    const float time = static_cast<float>(engine::Time::TimeSinceStart());
    const engine::Transform* camera = CameraTransform();
    for (int entity : *_walking)
        if (CharacterMovement* movement = _movements->Get(entity).Value.Get())
            movement->UpdateMovement(input.joystickMove.direction, input.isJumpButton, input.isRunButton, dt,
                                     time, camera);
    // Only the run toggle is reset here; state and momentum stay as they were when the character
    // got in.
    for (int entity : *_inVehicle)
        if (CharacterMovement* movement = _movements->Get(entity).Value.Get()) movement->IsRun = false;
}

}  // namespace game
