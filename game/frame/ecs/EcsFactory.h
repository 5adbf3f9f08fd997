#pragma once
/// Static entity toolbox every system uses: registration of scene objects as entities, parent and
/// child links between entities, recursive destruction, liveness of packed entities, short component
/// accessors, and the damage and effect request makers.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/frame/ecs/AEcsComponent.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/ecs/PackedEntityHolders.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace game {

class EcsFactory {
public:
    /// Registers every AEcsComponent on the object itself (registered before or not) on the given
    /// entity, or a new one, and sets its GameObjectComponent.
    static engine::GameObject* RegisterInEcs(engine::GameObject* gameObject, engine::EcsWorld& world,
                                             std::optional<int> entity = std::nullopt);
    /// Registers the not yet registered AEcsComponents of the component's object on the entity of
    /// the first registered one (or a new entity).
    template <class T>
    static T* RegisterInEcs(T* component, engine::EcsWorld& world) {
        RegisterComponentObject(component, world);
        return component;
    }

    static bool HasAny(engine::EcsFilter& filter) { return filter.GetEntitiesCount() > 0; }
    /// The T of the filter's first entity; an empty filter is a programming error.
    template <class T>
    static T& First(engine::EcsFilter& filter, engine::EcsPool<T>& pool) {
        for (int entity : filter) return pool.Get(entity);
        throw std::logic_error("No element satisfies the given condition.");
    }

    /// Destroys the entity with its child entities and their scene objects. Ids already in the set
    /// are skipped; every deleted id is added to it. An id that is no longer alive is a no-op with
    /// one info line.
    static void Destroy(int entity, engine::EcsWorld& world, std::unordered_set<int>& wasDestroyedEntities,
                        bool destroyFirstGameObject);
    /// Destroys the object's registered entity (checked by id and generation) with its children and
    /// objects; when that entity is gone, or the object was never registered, the object alone.
    static void DestroyForObjectPlaceHelper(engine::GameObject* gameObject);

    /// Links the child to the parent. A dead parent leaves a link that never unpacks (and no
    /// HasChild); a dead child gets nothing, with one info line.
    static void SetParent(int entity, int parentEntity, engine::EcsWorld& world);
    static void Unparent(int entity, engine::EcsWorld& world);
    static bool HasAnyChild(int entity, engine::EcsWorld& world);

    static void CreateSpawnEffect(const SpawnEffectData& data, glm::vec3 point, glm::quat rotation);
    static void CreateSpawnEffect(const SpawnEffectData& data, glm::vec3 point, glm::quat rotation,
                                  engine::Transform* parent, int parentEntityId);
    /// A request entity aimed at the target as it is now: a dead target gives a To that never
    /// unpacks (never the request itself), which the damage step drops.
    static void CreateDamageComponent(int toEntityId, engine::EcsWorld& world, float value,
                                      DamageReason damageReason);

    static bool IsValid(const engine::EcsPackedEntityWithWorld& packed);
    static bool IsValid(const std::shared_ptr<CustomPackedEntityWithWorld>& holder) {
        return holder && IsValid(holder->PackedEntity);
    }

    template <class T>
    static bool Has(const engine::EcsPackedEntityWithWorld& packed) {
        return IsValid(packed) && packed.World.lock()->GetPool<T>().Has(packed.Id);
    }
    /// Uses the packed world and id as they are: callers test liveness first.
    template <class T>
    static T& Get(const engine::EcsPackedEntityWithWorld& packed) {
        return WorldOf(packed).GetPool<T>().Get(packed.Id);
    }
    template <class T>
    static T& GetOrCreate(int entity, engine::EcsWorld& world) {
        auto& pool = world.GetPool<T>();
        return pool.Has(entity) ? pool.Get(entity) : pool.Add(entity);
    }
    template <class T>
    static T& GetOrCreate(const engine::EcsPackedEntityWithWorld& packed) {
        return GetOrCreate<T>(packed.Id, WorldOf(packed));
    }
    template <class T>
    static void Del(int entity, engine::EcsWorld& world) {
        world.GetPool<T>().Del(entity);
    }

    /// Adds the systems in order; the group name only labels the call site.
    template <class... Systems>
    static engine::EcsSystems& Add(engine::EcsSystems& systems, std::string_view /*groupName*/,
                                   std::unique_ptr<Systems>... list) {
        (systems.Add(std::unique_ptr<engine::IEcsSystem>(std::move(list))), ...);
        return systems;
    }

private:
    static void RegisterComponentObject(engine::Component* component, engine::EcsWorld& world);
    static void DestroyRecursive(int entity, engine::EcsWorld& world, std::unordered_set<int>& destroyed,
                                 bool destroyGameObject);
    static bool TryDestroyWithoutChild(int entity, engine::EcsWorld& world, std::unordered_set<int>& destroyed,
                                       bool destroyGameObject);
    static void TryMakeCheckHasChild(int entity, engine::EcsWorld& world);
    static engine::EcsWorld& WorldOf(const engine::EcsPackedEntityWithWorld& packed);
};

/// Carries out GameObjectDestroy requests: each marked entity goes with its children and objects.
class GameObjectDestroySystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
};

/// Counts Timer down in scaled time and adds TimerDone when it reaches 0.
class TimerSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<Timer>* _timers = nullptr;
    engine::EcsPool<TimerDone>* _done = nullptr;
};

}  // namespace game
