/*
 * Counts the spawners' timers down and makes their objects. On expiry Run draws a new interval,
 * then either arms the spawner or calls Spawn, which picks a template by weight, measures it with
 * Footprint, looks for a clear point and registers the copy under a new entity. The timer is
 * renewed before the attempt, so one that fails also waits out a whole interval.
 */
#include "game/world/sceneobjects/ObjectSpawnSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"
#include "game/world/placing/PlacingComponents.h"

#include <optional>

namespace game {
namespace {

// The template's colliders in its own space (its root at the origin, unturned), grown from a
// point at the origin, so that the box sits where the spawned copy's colliders will.
engine::Bounds Footprint(engine::GameObject& prefab) {
    // The template itself is moved to be measured, so its pose is saved here and has to be put
    // back before the function returns.
    engine::Transform* root = prefab.GetTransform();
    const glm::vec3 position = root->LocalPosition();
    const glm::quat rotation = root->LocalRotation();
    root->SetLocalPosition(glm::vec3(0.0f));
    root->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Starting from the origin matters: colliders reaching from 1 to 3 in height give a box from 0
    // to 3, centred at 1.5. Without colliders the box stays a point.
    engine::Bounds footprint;
    engine::Bounds colliders;
    if (engine::Physics::CollidersBounds(prefab, colliders)) footprint.Encapsulate(colliders);
    root->SetLocalPosition(position);
    root->SetLocalRotation(rotation);
    return footprint;
}

}  // namespace

void ObjectSpawnSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _spawners = &_world->Filter<RefComponent<ObjectSpawner>>().End();
    _battleMode = &_world->Filter<BattleMode>().End();
    _spawnerRefs = &_world->GetPool<RefComponent<ObjectSpawner>>();
    _healths = &_world->GetPool<RefComponent<Health>>();
}

void ObjectSpawnSystem::Run(engine::EcsSystems&) {
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_spawners) {
        ObjectSpawner* spawner = _spawnerRefs->Get(entity).Value.Get();
        if (!spawner) continue;
        // Outside battle the timer stands still and is not reset, so the countdown resumes where
        // it stopped.
        if (spawner->activateOnBattle && !EcsFactory::HasAny(*_battleMode)) continue;
        spawner->timer -= dt;
        if (spawner->timer > 0.0f) continue;
        spawner->timer = engine::Random::Range(spawner->spawnTimeMin, spawner->spawnTimeMax);
        // The first expiry only arms the spawner: with a delay of 2 s and an interval fixed at 5
        // s, the first object is tried for at about 7 s.
        if (!spawner->spawnAllowed) {
            spawner->spawnAllowed = true;
            continue;
        }
        Spawn(*spawner, entity);
    }
}

void ObjectSpawnSystem::Spawn(ObjectSpawner& spawner, int spawnerEntity) {
    const std::string& name = spawner.GetGameObject()->Name();
    if (spawner.spawnData.empty()) {
        engine::Log::Warning("ObjectSpawner '{}': spawnData is empty; nothing is spawned", name);
        return;
    }
    // Built in the order of spawnData, so that the index drawn fits both lists.
    std::vector<float> weights;
    for (const ObjectSpawner::SpawnData& entry : spawner.spawnData) weights.push_back(entry.weight);
    const size_t index = static_cast<size_t>(Helper::GetRandomIndexByWeight(weights));
    engine::GameObject* prefab = spawner.spawnData[index].prefab.Get();
    if (!prefab) {
        engine::Log::Warning("ObjectSpawner '{}': spawnData[{}] has no prefab; nothing is spawned", name, index);
        return;
    }

    const engine::Bounds footprint = Footprint(*prefab);
    const engine::Transform* free = nullptr;
    // Points are tried in list order, so an earlier clear point wins over later ones; empty
    // references are passed over.
    for (const auto& ref : spawner.spawnPoints) {
        const engine::Transform* point = ref.Get();
        if (!point) continue;
        // Trigger volumes are ignored, so standing inside one does not make a point count as
        // taken.
        if (!engine::Physics::CheckBox(point->Position() + footprint.Center, footprint.Extents, point->Rotation(),
                                       engine::Layers::AllLayers, engine::QueryTriggerInteraction::Ignore)) {
            free = point;
            break;
        }
    }
    if (!free) return;  // every point is taken: the next try comes after the new interval

    engine::GameObject* made = engine::Instantiate(prefab, free->Position(), free->Rotation());
    if (!made) return;
    const int entity = _world->NewEntity();
    EcsFactory::RegisterInEcs(made, *_world, entity);
    EcsFactory::GetOrCreate<ObjectPlayerTouched>(entity, *_world);

    // Reached only once an object has been made, so a failed attempt costs the spawner no health.
    if (_healths->Has(spawnerEntity) && spawner.selfDamageOnSpawn > 0.0f)
        EcsFactory::CreateDamageComponent(spawnerEntity, *_world, spawner.selfDamageOnSpawn, DamageReason::Self);
}

}  // namespace game
