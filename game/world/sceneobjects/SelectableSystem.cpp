/*
 * Compares two tags on each selectable entity: a request without Selected turns the highlight on,
 * Selected without a request turns it off, and both together leave it as it is.
 */
#include "game/world/sceneobjects/SelectableSystem.h"

namespace game {

void SelectableSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _selectOn = &world.Filter<RefComponent<Selectable>>().Inc<SelectRequest>().Exc<Selected>().End();
    _selectOff = &world.Filter<RefComponent<Selectable>>().Inc<Selected>().Exc<SelectRequest>().End();
    _selectables = &world.GetPool<RefComponent<Selectable>>();
    _selected = &world.GetPool<Selected>();
}

void SelectableSystem::Run(engine::EcsSystems&) {
    for (int entity : *_selectOn) {
        if (Selectable* selectable = _selectables->Get(entity).Value.Get()) selectable->Select(true);
        // Added even when the reference is empty, so that the entity leaves this filter and is not
        // tried again each run.
        _selected->Add(entity);
    }
    for (int entity : *_selectOff) {
        if (Selectable* selectable = _selectables->Get(entity).Value.Get()) selectable->Select(false);
        _selected->Del(entity);
    }
}

}  // namespace game
