/*
 * Overwrites the shared input record with defaults for a locked player, so it takes effect only
 * after the record is filled and before others read it.
 */
#include "game/characters/input/PlayerInputLockSystem.h"

#include "game/characters/player/Player.h"
#include "game/frame/entry/SharedData.h"

namespace game {

void PlayerInputLockSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "PlayerInputLockSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<ControlledByPlayer>().Inc<LockInput>().End();
    _locks = &world.GetPool<LockInput>();
}

void PlayerInputLockSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        PlayerInputData& input = _bus->NewEventSingleton<PlayerInputData>();
        PlayerInputData blank;
        // Saved from the live record first, since the assignment below replaces every field.
        if (_locks->Get(entity).IgnoreRotation) blank.joystickRotate = input.joystickRotate;
        input = blank;
    }
}

}  // namespace game
