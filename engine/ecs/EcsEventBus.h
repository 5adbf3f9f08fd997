#pragma once
/// Events carried as components in a world of their own. Singleton events: at most one per type.
/// Plain events: any number per type. A destroy-events step in a pipeline clears listed types.
#include "engine/ecs/EcsSystem.h"
#include "engine/ecs/EcsWorld.h"

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Wraps singleton bodies so a type can be used both as a singleton and as plain events.
template <class T>
struct EcsEventSingleton {
    T Body{};
};
}  // namespace detail

/// Run step that destroys the listed event types. Built by EcsEventBus::GetDestroyEventsSystem and
/// chained by value: `systems.Add(bus.GetDestroyEventsSystem().IncSingleton<A>().IncReplicant<B>())`
/// (it converts to std::unique_ptr<IEcsSystem>). Holds only a weak handle to the bus's world, so
/// running it after the bus is destroyed or freed does nothing. With no types listed it does nothing.
class EcsDestroyEventsSystem final : public IEcsRunSystem {
public:
    EcsDestroyEventsSystem(std::weak_ptr<EcsWorld> world, int capacity) : _world(std::move(world)) {
        if (capacity > 0) _steps.reserve(static_cast<size_t>(capacity));
    }

    /// Also destroy the singleton event of type T.
    template <class T>
    EcsDestroyEventsSystem& IncSingleton() & {
        _steps.push_back(&DestroySingleton<T>);
        return *this;
    }
    template <class T>
    EcsDestroyEventsSystem&& IncSingleton() && {
        return std::move(IncSingleton<T>());
    }
    /// Also destroy every plain event of type T.
    template <class T>
    EcsDestroyEventsSystem& IncReplicant() & {
        _steps.push_back(&DestroyReplicants<T>);
        return *this;
    }
    template <class T>
    EcsDestroyEventsSystem&& IncReplicant() && {
        return std::move(IncReplicant<T>());
    }

    operator std::unique_ptr<IEcsSystem>() && {
        return std::make_unique<EcsDestroyEventsSystem>(std::move(*this));
    }

    void Run(EcsSystems& systems) override;
    size_t GetTypesCount() const { return _steps.size(); }

private:
    using Step = void (*)(EcsWorld&);
    template <class T>
    static void DestroySingleton(EcsWorld& world) {
        world.GetPool<detail::EcsEventSingleton<T>>().DelAll();
    }
    template <class T>
    static void DestroyReplicants(EcsWorld& world) {
        world.GetPool<T>().DelAll();
    }

    std::weak_ptr<EcsWorld> _world;
    std::vector<Step> _steps;
};

class EcsEventBus {
public:
    explicit EcsEventBus(int eventsCapacity = 8, int singletonsCapacity = 8);
    ~EcsEventBus();
    EcsEventBus(const EcsEventBus&) = delete;
    EcsEventBus& operator=(const EcsEventBus&) = delete;

    /// Raises the singleton event T; when it is already raised, returns the existing body unchanged.
    template <class T>
    T& NewEventSingleton() {
        auto& pool = SingletonPool<T>();
        if (pool.Count() > 0) return pool.Get(pool.GetRawEntities().front()).Body;
        return pool.Add(_world->NewEntity()).Body;
    }
    template <class T>
    bool HasEventSingleton() {
        return SingletonPool<T>().Count() > 0;
    }
    /// The singleton's body; throws when it is not raised.
    template <class T>
    T& GetEventBodySingleton() {
        T* body = TryGetEventBodySingleton<T>();
        if (!body) ThrowNoSingleton(typeid(T).name());
        return *body;
    }
    /// The singleton's body, or nullptr when it is not raised.
    template <class T>
    T* TryGetEventBodySingleton() {
        auto& pool = SingletonPool<T>();
        return pool.Count() > 0 ? &pool.Get(pool.GetRawEntities().front()).Body : nullptr;
    }
    /// Removes the singleton event T; a no-op when it is not raised.
    template <class T>
    void DestroyEventSingleton() {
        SingletonPool<T>().DelAll();
    }

    /// Raises one more plain event of type T.
    template <class T>
    T& NewEvent() {
        return _world->GetPool<T>().Add(_world->NewEntity());
    }
    /// Filter over the plain events of type T (read bodies with GetEventPool<T>().Get(entity)).
    template <class T>
    EcsFilter& GetEventBodies() {
        return _world->Filter<T>().End();
    }
    template <class T>
    EcsFilter& GetEventBodies(EcsPool<T>*& pool) {
        pool = &_world->GetPool<T>();
        return GetEventBodies<T>();
    }
    template <class T>
    EcsPool<T>& GetEventPool() {
        return _world->GetPool<T>();
    }
    /// Calls f(T&) for every plain event of type T; f may raise or destroy events safely.
    template <class T, class F>
    void ForEachEvent(F&& f) {
        auto& pool = _world->GetPool<T>();
        for (int entity : GetEventBodies<T>()) f(pool.Get(entity));
    }
    /// Removes every plain event of type T.
    template <class T>
    void DestroyEvents() {
        _world->GetPool<T>().DelAll();
    }

    /// A run step that destroys the event types chained onto it; see EcsDestroyEventsSystem.
    EcsDestroyEventsSystem GetDestroyEventsSystem(int capacity = 16);
    /// The bus's own world (for inspection).
    EcsWorld& GetEventsWorld() const { return *_world; }
    /// Destroys the bus's world; afterwards every event call throws.
    void Destroy();

private:
    template <class T>
    EcsPool<detail::EcsEventSingleton<T>>& SingletonPool() {
        return _world->GetPool<detail::EcsEventSingleton<T>>();
    }
    [[noreturn]] static void ThrowNoSingleton(const char* mangledType);

    std::shared_ptr<EcsWorld> _world;
};

}  // namespace engine
