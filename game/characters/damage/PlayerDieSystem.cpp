/*
 * Waits for a player-controlled unit to carry GameObjectDestroy, so it must run after the systems
 * that set the mark and before the entity is removed. It then sends the reason to analytics and
 * marks the pets.
 */
#include "game/characters/damage/PlayerDieSystem.h"

#include "game/characters/player/Player.h"
#include "game/characters/units/Pet.h"
#include "game/characters/units/Unit.h"
#include "game/services/analytics/ProxyAnalytics.h"

namespace game {

void PlayerDieSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _players = &world.Filter<Unit>().Inc<ControlledByPlayer>().Inc<GameObjectDestroy>().End();
    _pets = &world.Filter<RefComponent<Pet>>().End();
    _reasons = &world.GetPool<LastDamageReason>();
    _destroys = &world.GetPool<GameObjectDestroy>();
}

void PlayerDieSystem::Run(engine::EcsSystems&) {
    for (int player : *_players) {
        ProxyAnalytics::PlayerKilled(_reasons->Has(player) ? _reasons->Get(player).Reason
                                                           : DamageReason::Unknown);
        // The pets are not matched to an owner; one already marked keeps its mark.
        for (int pet : *_pets)
            if (!_destroys->Has(pet)) _destroys->Add(pet);
    }
}

}  // namespace game
