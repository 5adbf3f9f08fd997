/*
 * Carries out effect requests by instantiating the prefab, giving it an entity, and then
 * optionally attaching it to a parent and limiting its life. The requests themselves are only read
 * here, not removed. A request without a prefab is dropped quietly.
 */
#include "game/characters/death/SpawnEffectSystem.h"

#include "engine/content/Instantiate.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

void SpawnEffectSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _filter = &_world->Filter<SpawnEffect>().End();
    _requests = &_world->GetPool<SpawnEffect>();
}

void SpawnEffectSystem::Run(engine::EcsSystems&) {
    for (int request : *_filter) {
        // Copied: the new entities below may grow the pool under the reference.
        const SpawnEffect effect = _requests->Get(request);
        const engine::GameObject* prefab = effect.Data.Prefab.Get();
        if (!prefab) continue;
        engine::GameObject* object = engine::Instantiate(prefab, effect.SpawnPoint, effect.Rotation);
        if (!object) continue;
        // The entity is made up front and passed to the registration, so its number is known for
        // the parent link and the lifetime below.
        const int shown = _world->NewEntity();
        EcsFactory::RegisterInEcs(object, *_world, shown);

        std::shared_ptr<engine::EcsWorld> parentWorld;
        int parentEntity = -1;
        engine::Transform* parent = effect.Parent.Get();
        // Transform and entity must both be valid and in this world. If either fails, the effect
        // still appears at its point, just unattached.
        if (parent && effect.ParentEntity.Unpack(parentWorld, parentEntity) && parentWorld.get() == _world) {
            object->GetTransform()->SetParent(parent, true);
            EcsFactory::SetParent(shown, parentEntity, *_world);
        }

        if (effect.Data.NeedDestroy) {
            auto& lifeTimes = _world->GetPool<LifeTime>();
            // Registering the object may already have given the entity a LifeTime. Adding a second
            // is not an option, so the existing one only has its total replaced; otherwise a new
            // one starts at 0.
            if (lifeTimes.Has(shown)) {
                lifeTimes.Get(shown).total = effect.Data.LifeTime;
            } else {
                LifeTime& life = lifeTimes.Add(shown);
                life.total = effect.Data.LifeTime;
                life.current = 0.0f;
            }
        }
    }
}

}  // namespace game
