#include "game/frame/ecs/EcsFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/frame/Facade.h"

#include <algorithm>
#include <string>

namespace game {

using engine::EcsWorld;
using engine::GameObject;

// ---- registration ----

GameObject* EcsFactory::RegisterInEcs(GameObject* gameObject, EcsWorld& world, std::optional<int> entity) {
    const int id = entity ? *entity : world.NewEntity();
    for (AEcsComponent* component : gameObject->GetComponents<AEcsComponent>()) {
        component->SetEcsWorld(world);
        component->SetEcsEntity(id);
        component->InitEcs(world, id);
    }
    GetOrCreate<GameObjectComponent>(id, world).Value = engine::ObjRef<GameObject>(gameObject);
    return gameObject;
}

void EcsFactory::RegisterComponentObject(engine::Component* component, EcsWorld& world) {
    GameObject* gameObject = component->GetGameObject();
    const auto listed = gameObject->GetComponents<AEcsComponent>();
    if (!listed.empty()) {
        int entity = -1;
        for (AEcsComponent* c : listed)
            if (c->IsEcsInited) {
                entity = c->EcsEntity();
                break;
            }
        if (entity < 0) entity = world.NewEntity();
        for (AEcsComponent* c : listed) {
            if (c->IsEcsInited) continue;
            c->SetEcsEntity(entity);
            c->SetEcsWorld(world);
            c->InitEcs(world, entity);
        }
    }
    // The component given need not itself be mirrored; its object's entity is what counts.
    auto* ecsComponent = dynamic_cast<AEcsComponent*>(component);
    if (!ecsComponent) throw std::logic_error("EcsFactory::RegisterInEcs: the component is not an AEcsComponent");
    GetOrCreate<GameObjectComponent>(ecsComponent->EcsEntity(), world).Value = engine::ObjRef<GameObject>(gameObject);
}

// ---- liveness ----

bool EcsFactory::IsValid(const engine::EcsPackedEntityWithWorld& packed) {
    std::shared_ptr<EcsWorld> world = packed.World.lock();
    if (!world || !world->IsAlive()) return false;
    if (packed.Id < 0 || packed.Id >= world->GetEntitiesCount()) return false;
    const int16_t gen = world->GetEntityGen(packed.Id);
    return gen > 0 && gen == packed.Gen;
}

EcsWorld& EcsFactory::WorldOf(const engine::EcsPackedEntityWithWorld& packed) {
    std::shared_ptr<EcsWorld> world = packed.World.lock();
    if (!world) throw std::logic_error("EcsFactory: the packed entity's world is gone");
    return *world;  // the world stays owned elsewhere; a packed entity never owns it
}

// ---- parent and child links ----

void EcsFactory::SetParent(int entity, int parentEntity, EcsWorld& world) {
    if (!world.IsAlive() || !world.IsEntityAlive(entity)) {
        engine::Log::Info("SetParent: entity {} is no longer alive; it gets no parent", entity);
        return;
    }
    // A parent that died already leaves the child with a link that never unpacks, the same state
    // as a parent that dies later: the destruction logs it and goes on.
    if (world.IsEntityAlive(parentEntity)) GetOrCreate<HasChild>(parentEntity, world);
    GetOrCreate<Parent>(entity, world).Entity = world.PackEntityWithWorld(parentEntity);
}

bool EcsFactory::HasAnyChild(int entity, EcsWorld& world) {
    auto& parents = world.GetPool<Parent>();
    for (int child : world.Filter<Parent>().End()) {
        const auto& link = parents.Get(child).Entity;
        if (link.Id == entity && IsValid(link)) return true;
    }
    return false;
}

void EcsFactory::Unparent(int entity, EcsWorld& world) {
    auto& parents = world.GetPool<Parent>();
    if (!parents.Has(entity)) return;
    const engine::EcsPackedEntityWithWorld link = parents.Get(entity).Entity;
    if (!IsValid(link)) {
        engine::Log::Error("Unparent:Entity has missing parent! EntityId = " + std::to_string(entity));
        return;
    }
    parents.Del(entity);
    if (!HasAnyChild(link.Id, world)) Del<HasChild>(link.Id, world);
}

// ---- destruction ----

void EcsFactory::Destroy(int entity, EcsWorld& world, std::unordered_set<int>& wasDestroyedEntities,
                         bool destroyFirstGameObject) {
    if (wasDestroyedEntities.contains(entity)) return;
    // Death and placing pass ids of entities that something else destroyed earlier in the frame.
    if (!world.IsAlive() || !world.IsEntityAlive(entity)) {
        engine::Log::Info("Destroy: entity {} is no longer alive; nothing to destroy", entity);
        return;
    }
    DestroyRecursive(entity, world, wasDestroyedEntities, destroyFirstGameObject);
    auto& hasChild = world.GetPool<HasChild>();
    auto& check = world.GetPool<CheckHasChild>();
    for (int marked : world.Filter<CheckHasChild>().End()) {
        if (!HasAnyChild(marked, world)) hasChild.Del(marked);
        check.Del(marked);
    }
}

void EcsFactory::TryMakeCheckHasChild(int entity, EcsWorld& world) {
    auto& parents = world.GetPool<Parent>();
    if (!parents.Has(entity)) return;
    const engine::EcsPackedEntityWithWorld link = parents.Get(entity).Entity;
    if (IsValid(link))
        GetOrCreate<CheckHasChild>(link.Id, world);
    else
        engine::Log::Error("DestroyRecurcive: Entity has missing parent! EntityId = " + std::to_string(entity));
}

bool EcsFactory::TryDestroyWithoutChild(int entity, EcsWorld& world, std::unordered_set<int>& destroyed,
                                        bool destroyGameObject) {
    if (world.GetPool<HasChild>().Has(entity)) return false;
    auto& objects = world.GetPool<GameObjectComponent>();
    if (destroyGameObject && objects.Has(entity)) engine::Object::Destroy(objects.Get(entity).Value.Get());
    destroyed.insert(entity);
    world.DelEntity(entity);
    return true;
}

void EcsFactory::DestroyRecursive(int entity, EcsWorld& world, std::unordered_set<int>& destroyed,
                                  bool destroyGameObject) {
    TryMakeCheckHasChild(entity, world);
    if (TryDestroyWithoutChild(entity, world, destroyed, destroyGameObject)) return;
    auto& parents = world.GetPool<Parent>();
    for (int child : world.Filter<Parent>().End()) {
        if (destroyed.contains(child)) continue;
        const auto& link = parents.Get(child).Entity;
        // A child's scene object always goes; the flag decides only for the first entity.
        if (link.Id == entity && IsValid(link)) DestroyRecursive(child, world, destroyed, true);
    }
    Del<HasChild>(entity, world);
    TryDestroyWithoutChild(entity, world, destroyed, destroyGameObject);
}

void EcsFactory::DestroyForObjectPlaceHelper(GameObject* gameObject) {
    if (!gameObject) return;
    AEcsComponent* first = gameObject->GetComponent<AEcsComponent>();
    // By id and generation: once the object's entity is gone its id may belong to another entity,
    // which must survive; then only the object goes.
    std::shared_ptr<EcsWorld> world;
    int entity = -1;
    if (first && first->IsEcsInited && first->PackedEcsEntity().Unpack(world, entity)) {
        std::unordered_set<int> destroyed;
        Destroy(entity, *world, destroyed, true);
    } else {
        engine::Object::Destroy(gameObject);
    }
}

// ---- requests ----

void EcsFactory::CreateDamageComponent(int toEntityId, EcsWorld& world, float value, DamageReason damageReason) {
    if (!world.IsAlive()) {
        engine::Log::Info("CreateDamageComponent: the world is destroyed; no request for entity {}",
                          toEntityId);
        return;
    }
    // Packed before the request exists: a just-freed target id is the next one NewEntity hands out,
    // and the request must never be aimed at itself. A dead target gives a To that never unpacks,
    // which the damage step drops.
    const engine::EcsPackedEntityWithWorld to = world.PackEntityWithWorld(toEntityId);
    const int request = world.NewEntity();
    DamageComponent& damage = world.GetPool<DamageComponent>().Add(request);
    damage.To = to;
    damage.Value = value;
    damage.Reason = damageReason;
}

void EcsFactory::CreateSpawnEffect(const SpawnEffectData& data, glm::vec3 point, glm::quat rotation) {
    CreateSpawnEffect(data, point, rotation, nullptr, -1);
}

void EcsFactory::CreateSpawnEffect(const SpawnEffectData& data, glm::vec3 point, glm::quat rotation,
                                   engine::Transform* parent, int parentEntityId) {
    // Outside a scene with an entity world there is nobody to show the effect.
    if (!Facade::SharedData || !Facade::SharedData->World || !Facade::SharedData->World->IsAlive()) {
        engine::Log::Error("CreateSpawnEffect: no running scene world; the effect is skipped");
        return;
    }
    EcsWorld& world = *Facade::SharedData->World;
    // The owner is packed before the effect's entity exists, for the same reason as a damage
    // request's target: a just-freed owner id would otherwise name the effect itself.
    const engine::EcsPackedEntityWithWorld owner =
        parent ? world.PackEntityWithWorld(parentEntityId) : engine::EcsPackedEntityWithWorld{};
    SpawnEffect& effect = world.GetPool<SpawnEffect>().Add(world.NewEntity());
    effect.Data = data;
    effect.SpawnPoint = point;
    effect.Rotation = rotation;
    if (parent) {
        effect.Parent = engine::ObjRef<engine::Transform>(parent);
        effect.ParentEntity = owner;
    }
}

// ---- systems ----

void GameObjectDestroySystem::Init(engine::EcsSystems& systems) {
    _filter = &systems.GetWorld().Filter<GameObjectDestroy>().End();
}

void GameObjectDestroySystem::Run(engine::EcsSystems& systems) {
    std::unordered_set<int> destroyed;
    EcsWorld& world = systems.GetWorld();
    for (int entity : *_filter) EcsFactory::Destroy(entity, world, destroyed, true);
}

void TimerSystem::Init(engine::EcsSystems& systems) {
    EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<Timer>().Exc<TimerDone>().End();
    _timers = &world.GetPool<Timer>();
    _done = &world.GetPool<TimerDone>();
}

void TimerSystem::Run(engine::EcsSystems&) {
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_filter) {
        Timer& timer = _timers->Get(entity);
        timer.value = std::max(timer.value - dt, 0.0f);
        if (timer.value <= 0.0f) _done->Add(entity);
    }
}

// ---- packed entity holders ----

CustomPackedEntityWithWorld::CustomPackedEntityWithWorld(int entity, EcsWorld& world)
    : PackedEntity(world.PackEntityWithWorld(entity)) {}

void ListEcsPackedEntityWithWorld::Add(int entity, EcsWorld& world) {
    Entities.push_back(world.PackEntityWithWorld(entity));
}

bool ListEcsPackedEntityWithWorld::Contains(int entityId) const {
    for (const auto& packed : Entities)
        if (packed.Id == entityId && EcsFactory::IsValid(packed)) return true;
    return false;
}

void ListEcsPackedEntityWithWorld::Remove(int entityId) {
    for (size_t i = Entities.size(); i-- > 0;)
        if (Entities[i].Id == entityId && EcsFactory::IsValid(Entities[i])) {
            Entities.erase(Entities.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

}  // namespace game
