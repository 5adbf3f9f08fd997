/*
 * Steers AI survivors from one interaction object to the next by writing their AttackTarget. Run
 * draws a shuffled visiting order into the SurvivorComponent when it has none, then picks the
 * entry at InteractIndex. The index is only read here, so the target stays the same until other
 * code moves it on.
 */
#include "game/world/hideandseek/SurvivorTargetSystem.h"

#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"
#include "game/world/hideandseek/HideAndSeekTags.h"

namespace game {

void SurvivorTargetSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _world = &world;
    _survivors = &world.Filter<Unit>()
                      .Inc<ControlledByAIBrain>()
                      .Inc<RefComponent<SurvivorComponent>>()
                      .Exc<SurvivorDied>()
                      .End();
    // The order keeps what this filter held when it was drawn, so PlayerInteractionObject must be
    // set on the goals before a survivor's first run here.
    _openObjects = &world.Filter<RefComponent<InteractionObject>>().Exc<PlayerInteractionObject>().End();
    _survivorRefs = &world.GetPool<RefComponent<SurvivorComponent>>();
    _objectRefs = &world.GetPool<RefComponent<InteractionObject>>();
    _targets = &world.GetPool<AttackTarget>();
}

void SurvivorTargetSystem::Run(engine::EcsSystems&) {
    for (int entity : *_survivors) {
        SurvivorComponent* survivor = _survivorRefs->Get(entity).Value.Get();
        if (!survivor) continue;
        std::vector<engine::ObjRef<InteractionObject>>& order = survivor->InteractOrder;
        // An order that is still empty is drawn again in the next frame, so objects that appear
        // late are picked up.
        if (order.empty()) {
            std::vector<engine::ObjRef<InteractionObject>> open;
            for (int object : *_openObjects) open.push_back(_objectRefs->Get(object).Value);
            order = Helper::Shuffle(open).ToVector();
        }
        // Every object is a player goal, or the room has none: nothing to visit.
        if (order.empty()) continue;
        const int count = static_cast<int>(order.size());
        // Wraps the index into the list, negative values included: with 5 objects, 7 gives 2, and
        // -1 gives -1 + 5 = 4.
        const int index = ((survivor->InteractIndex % count) + count) % count;
        // An object gone since the order was drawn gives no new target.
        const InteractionObject* object = order[static_cast<size_t>(index)].Get();
        if (!object || !object->IsEcsInited || !EcsFactory::IsValid(object->PackedEcsEntity())) continue;
        // Rewritten every frame, so a target set elsewhere is replaced as long as the object is
        // valid.
        EcsFactory::GetOrCreate<AttackTarget>(entity, *_world).PackedEntity = object->PackedEcsEntity();
    }
}

}  // namespace game
