/*
 * Keeps the key model of a player-controlled survivor in step with the HasRoomExitKey tag on the
 * same entity. Init caches the filter and pools, so it has to come before Run, which compares tag
 * and model for each match.
 */
#include "game/world/hideandseek/HideAndSeekKeyViewSystem.h"

#include "engine/scene/GameObject.h"
#include "game/characters/player/Player.h"
#include "game/world/hideandseek/HideAndSeekTags.h"

namespace game {

void HideAndSeekKeyViewSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _survivorPlayers = &world.Filter<ControlledByPlayer>().Inc<RefComponent<SurvivorComponent>>().End();
    _survivors = &world.GetPool<RefComponent<SurvivorComponent>>();
    _keys = &world.GetPool<HasRoomExitKey>();
}

void HideAndSeekKeyViewSystem::Run(engine::EcsSystems&) {
    for (int entity : *_survivorPlayers) {
        const SurvivorComponent* survivor = _survivors->Get(entity).Value.Get();
        engine::GameObject* keyView = survivor ? survivor->_keyView.Get() : nullptr;
        if (!keyView) continue;
        const bool hasKey = _keys->Has(entity);
        // Only a difference triggers SetActive, so an unchanged key costs nothing.
        if (keyView->ActiveSelf() != hasKey) keyView->SetActive(hasKey);
    }
}

}  // namespace game
