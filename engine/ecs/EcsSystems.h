#pragma once
/// An ordered pipeline of systems over one world, with typed shared data and injected objects.
/// Init: every PreInit, then every Init, in add order. Run: every run step in add order.
/// Destroy: every Destroy step in add order, then every PostDestroy in add order.
/// Systems can be added only before Init; Run before Init or after Destroy throws.
/// Destroy leaves the world alone: whoever made the world destroys it.
#include "engine/ecs/EcsSystem.h"
#include "engine/ecs/EcsTypes.h"
#include "engine/ecs/EcsWorld.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Removes every T component from the world when run (a frame-end clean-up step).
template <class T>
class EcsDelHereSystem final : public IEcsRunSystem {
public:
    explicit EcsDelHereSystem(EcsWorld& world) : _pool(&world.GetPool<T>()) {}
    void Run(EcsSystems&) override { _pool->DelAll(); }

private:
    EcsPool<T>* _pool;
};

class EcsSystems {
public:
    explicit EcsSystems(std::shared_ptr<EcsWorld> world, std::shared_ptr<EcsSharedData> shared = nullptr);
    ~EcsSystems();
    EcsSystems(const EcsSystems&) = delete;
    EcsSystems& operator=(const EcsSystems&) = delete;

    EcsSystems& Add(std::unique_ptr<IEcsSystem> system);
    template <class S, class... A>
    EcsSystems& Add(A&&... args) {
        return Add(std::unique_ptr<IEcsSystem>(std::make_unique<S>(std::forward<A>(args)...)));
    }
    /// Adds a run step, at this point of the pipeline, that removes every T component.
    template <class T>
    EcsSystems& DelHere() {
        return Add<EcsDelHereSystem<T>>(GetWorld());
    }

    /// Makes an object reachable by exact type through GetInjected<T>(); the set does not own it.
    template <class T>
    EcsSystems& Inject(T* object) {
        return InjectRaw(detail::EcsTypeIndex<T>(), const_cast<std::remove_const_t<T>*>(object), nullptr);
    }
    /// Same, and the set keeps the object alive.
    template <class T>
    EcsSystems& Inject(std::shared_ptr<T> object) {
        auto* raw = const_cast<std::remove_const_t<T>*>(object.get());
        return InjectRaw(detail::EcsTypeIndex<T>(), raw, std::shared_ptr<const void>(std::move(object)));
    }
    /// The object injected as exactly T, or nullptr.
    template <class T>
    T* GetInjected() const {
        return static_cast<T*>(FindInjected(detail::EcsTypeIndex<T>()));
    }

    /// The shared data as T (dynamic_cast), or nullptr when absent or of another type.
    template <class T>
    T* GetShared() const {
        return dynamic_cast<T*>(_shared.get());
    }
    EcsSharedData* GetSharedRaw() const { return _shared.get(); }

    EcsWorld& GetWorld() const { return *_world; }
    std::shared_ptr<EcsWorld> GetWorldPtr() const { return _world; }
    /// Every system in add order.
    const std::vector<IEcsSystem*>& GetAllSystems() const { return _all; }

    void Init();
    void Run();
    void Destroy();
    bool IsInitialized() const { return _state == State::Running; }

private:
    enum class State { Building, Running, Destroyed };
    struct Injected {
        int Type;
        void* Object;
        std::shared_ptr<const void> Keep;
    };

    EcsSystems& InjectRaw(int type, void* object, std::shared_ptr<const void> keep);
    void* FindInjected(int type) const;

    std::shared_ptr<EcsWorld> _world;
    std::shared_ptr<EcsSharedData> _shared;
    std::vector<std::unique_ptr<IEcsSystem>> _owned;
    std::vector<IEcsSystem*> _all;
    std::vector<IEcsRunSystem*> _run;
    std::vector<Injected> _injected;
    State _state = State::Building;
};

}  // namespace engine
