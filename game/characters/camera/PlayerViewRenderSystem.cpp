/*
 * Matches the player's body renderer to whether the player controls a vehicle, checking on every
 * run. Init must come first, as it caches the filter and pools.
 */
#include "game/characters/camera/PlayerViewRenderSystem.h"

#include "game/characters/player/Player.h"
#include "game/combat/vehicles/Vehicle.h"

namespace game {

void PlayerViewRenderSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    // Players without a VehicleDriver reference are not visited, so their renderer keeps its
    // state.
    _filter = &world.Filter<RefComponent<Player>>().Inc<RefComponent<VehicleDriver>>().End();
    _players = &world.GetPool<RefComponent<Player>>();
    _drivers = &world.GetPool<RefComponent<VehicleDriver>>();
}

void PlayerViewRenderSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        Player* player = _players->Get(entity).Value.Get();
        engine::Renderer* body = player ? player->_meshRenderer.Get() : nullptr;
        if (!body) continue;
        const VehicleDriver* driver = _drivers->Get(entity).Value.Get();
        // A driver reference that no longer resolves counts as not driving, which hides the body.
        const bool driving = driver && driver->VehicleControlled();
        // Switched only on a change, so the renderer's enable callbacks run once.
        if (body->Enabled() != driving) body->SetEnabled(driving);
    }
}

}  // namespace game
