/*
 * For each emitter, measures how far its dummy has moved since the last print and, when that is
 * far enough, instantiates a print there and registers it as an entity of its own.
 * LastSpawnPosition on the emitter carries the measurement from one frame to the next.
 */
#include "game/characters/footsteps/SpawnFootstepEffectSystem.h"

#include "engine/content/Instantiate.h"
#include "game/characters/footsteps/FootstepComponents.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/frame/ecs/EcsFactory.h"

#include <glm/geometric.hpp>

namespace game {

void SpawnFootstepEffectSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<RefComponent<SpawnFootstepEffect>>().End();
    _emitters = &world.GetPool<RefComponent<SpawnFootstepEffect>>();
}

void SpawnFootstepEffectSystem::Run(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    for (int entity : *_filter) {
        SpawnFootstepEffect* emitter = _emitters->Get(entity).Value.Get();
        if (!emitter) continue;
        const FootstepEffect* prefab = emitter->_prefab.Get();
        if (!prefab) continue;
        engine::Transform* dummy = emitter->Dummy();
        const glm::vec3 point = dummy->Position();
        const glm::vec3 travel = point - emitter->LastSpawnPosition;
        // Both sides are squared: with a minimum of 0.5, a travel of 0.4 compares 0.16 with 0.25
        // and waits. One Run lays at most one print per emitter, however far it moved.
        if (glm::dot(travel, travel) < emitter->_minDistance * emitter->_minDistance) continue;
        // Stored before the print is made, so a failed Instantiate is tried again only after
        // another full distance.
        emitter->LastSpawnPosition = point;

        // A root of the scene: the print stays where it was laid while the emitter walks on.
        FootstepEffect* print = engine::Instantiate(prefab, point, dummy->Rotation());
        if (!print) continue;  // Instantiate logged why
        print->SetColor(emitter->_color);
        const int printEntity = world.NewEntity();
        EcsFactory::RegisterInEcs(print->GetGameObject(), world, printEntity);
        LifeTime& life = EcsFactory::GetOrCreate<LifeTime>(printEntity, world);
        life.total = emitter->_lifeTime;
        life.current = 0.0f;
        EcsFactory::SetParent(printEntity, entity, world);
    }
}

}  // namespace game
