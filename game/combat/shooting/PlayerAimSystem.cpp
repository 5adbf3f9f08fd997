/*
 * Compares the joystick with the presence of AimComponent and acts only when they differ, so a
 * held stick changes nothing after its first frame. A missing input event counts as let go, which
 * ends a running aim.
 */
#include "game/combat/shooting/PlayerAimSystem.h"

#include "game/characters/input/PlayerInputData.h"
#include "game/frame/entry/SharedData.h"

namespace game {

void PlayerAimSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "PlayerAimSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _players = &world.Filter<ControlledByPlayer>().End();
    _aims = &world.GetPool<AimComponent>();
    _finishes = &world.GetPool<FinishAim>();
}

void PlayerAimSystem::Run(engine::EcsSystems&) {
    const PlayerInputData* input = _bus->TryGetEventBodySingleton<PlayerInputData>();
    const bool active = input && input->joystickWeaponAim.active;
    for (int entity : *_players) {
        if (active && !_aims->Has(entity)) {
            _aims->Add(entity);
        } else if (!active && _aims->Has(entity)) {
            // FinishAim is not removed here, so one may still be present; the check avoids adding
            // a second.
            if (!_finishes->Has(entity)) _finishes->Add(entity);
            _aims->Del(entity);
        }
    }
}

}  // namespace game
