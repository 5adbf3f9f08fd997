/*
 * Copies two facts into each player's animator on every run: the strength of the move input and
 * whether an interaction is in progress. Init caches the bus, filter and pools that Run uses
 * unchecked, so it must come first.
 */
#include "game/characters/camera/PlayerAnimationSystem.h"

#include "game/characters/input/PlayerInputData.h"
#include "game/characters/player/Player.h"
#include "game/frame/entry/SharedData.h"
#include "game/world/interaction/InteractionComponents.h"

#include <glm/geometric.hpp>

namespace game {

void PlayerAnimationSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "PlayerAnimationSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<RefComponent<Player>>().End();
    _players = &world.GetPool<RefComponent<Player>>();
    _progress = &world.GetPool<InteractionObjectProgress>();
}

void PlayerAnimationSystem::Run(engine::EcsSystems&) {
    const PlayerInputData* input = _bus->TryGetEventBodySingleton<PlayerInputData>();
    // The direction is dropped: (0.6, 0.8) gives 1. Missing input writes 0 instead of leaving the
    // last value standing.
    const float move = input ? glm::length(input->joystickMove.direction) : 0.0f;
    for (int entity : *_filter) {
        Player* player = _players->Get(entity).Value.Get();
        engine::Animator* animator = player ? player->Animator() : nullptr;
        if (!animator) continue;
        animator->SetFloat(kInputParameter, move);
        // The component's presence alone is the signal; its contents are not read.
        animator->SetBool(kInteractParameter, _progress->Has(entity));
    }
}

}  // namespace game
