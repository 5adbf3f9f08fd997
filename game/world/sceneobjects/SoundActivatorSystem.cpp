/*
 * Init looks up the world's activator filter and pool, and Run walks that filter every frame,
 * playing the sources of those whose IsInit flag is still clear.
 */
#include "game/world/sceneobjects/SoundActivatorSystem.h"

namespace game {

void SoundActivatorSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _activators = &world.Filter<RefComponent<SoundActivator>>().End();
    _activatorRefs = &world.GetPool<RefComponent<SoundActivator>>();
}

void SoundActivatorSystem::Run(engine::EcsSystems&) {
    for (int entity : *_activators) {
        SoundActivator* activator = _activatorRefs->Get(entity).Value.Get();
        // The flag sits on the activator itself, so later frames pass it over.
        if (!activator || activator->IsInit) continue;
        activator->IsInit = true;
        for (const auto& ref : activator->AudioSources())
            if (engine::AudioSource* source = ref.Get()) source->Play();
    }
}

}  // namespace game
