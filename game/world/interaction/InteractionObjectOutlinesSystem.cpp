/*
 * Derives the outline state of each interaction object afresh every frame from the tags on its
 * entity, relying on SetEnableOutlines to ignore repeats.
 */
#include "game/world/interaction/InteractionObjectOutlinesSystem.h"

namespace game {

void InteractionObjectOutlinesSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _objects = &world.Filter<RefComponent<InteractionObject>>().End();
    _refs = &world.GetPool<RefComponent<InteractionObject>>();
    _goals = &world.GetPool<PlayerInteractionObject>();
    _finished = &world.GetPool<FinishInteractionObject>();
}

void InteractionObjectOutlinesSystem::Run(engine::EcsSystems&) {
    // A goal loses its outline as soon as this runs after FinishInteractionObject was added, even
    // though its goal tag may remain.
    for (int entity : *_objects)
        if (InteractionObject* object = _refs->Get(entity).Value.Get())
            object->SetEnableOutlines(_goals->Has(entity) && !_finished->Has(entity));
}

}  // namespace game
