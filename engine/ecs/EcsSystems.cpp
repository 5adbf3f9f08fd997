/*
 * Runs an ordered list of systems through a one-way life: Building, Running, Destroyed. Add and
 * Init need Building, while Run and Destroy need Init to have finished. Each system is owned once
 * and also kept as a raw pointer in add order; Init casts those pointers to find the setup steps
 * and saves the run steps for Run. Injected objects sit in a small list searched by type index.
 */
#include "engine/ecs/EcsSystems.h"

#include "engine/app/Application.h"

namespace engine {

EcsSystems::EcsSystems(std::shared_ptr<EcsWorld> world, std::shared_ptr<EcsSharedData> shared)
    : _world(std::move(world)), _shared(std::move(shared)) {
    if (!_world) detail::ThrowEcs("EcsSystems: a system set needs a world");
}

// Frees the systems without calling their Destroy steps, so call Destroy first if those matter.
// Members go in reverse declaration order: injected objects are released before the systems, and
// the world reference last.
EcsSystems::~EcsSystems() = default;

EcsSystems& EcsSystems::Add(std::unique_ptr<IEcsSystem> system) {
    if (!system) detail::ThrowEcs("EcsSystems.Add: the system is null");
    if (_state != State::Building) detail::ThrowEcs("EcsSystems.Add: systems can only be added before Init");
    // The raw pointer is taken first, because system is null after the move.
    _all.push_back(system.get());
    _owned.push_back(std::move(system));
    return *this;
}

// keep is null for a borrowed object, whose lifetime is then the caller's concern.
EcsSystems& EcsSystems::InjectRaw(int type, void* object, std::shared_ptr<const void> keep) {
    if (!object) detail::ThrowEcs("EcsSystems.Inject: the object is null");
    for (const Injected& injected : _injected) {
        if (injected.Type == type)
            detail::ThrowEcs("EcsSystems.Inject: an object of this type is already injected");
    }
    _injected.push_back({type, object, std::move(keep)});
    return *this;
}

void* EcsSystems::FindInjected(int type) const {
    for (const Injected& injected : _injected) {
        if (injected.Type == type) return injected.Object;
    }
    return nullptr;
}

void EcsSystems::Init() {
    if (_state != State::Building) detail::ThrowEcs("EcsSystems.Init: already initialised");
    // Steps are looked up once here, so Run does no casts.
    for (IEcsSystem* system : _all) {
        if (auto* pre = dynamic_cast<IEcsPreInitSystem*>(system)) pre->PreInit(*this);
    }
    for (IEcsSystem* system : _all) {
        if (auto* init = dynamic_cast<IEcsInitSystem*>(system)) init->Init(*this);
    }
    for (IEcsSystem* system : _all) {
        if (auto* run = dynamic_cast<IEcsRunSystem*>(system)) _run.push_back(run);
    }
    // Set after all Init steps, so IsInitialized() is still false while they execute.
    _state = State::Running;
}

void EcsSystems::Run() {
    if (_state == State::Building) detail::ThrowEcs("EcsSystems.Run: Init has not run");
    if (_state == State::Destroyed) detail::ThrowEcs("EcsSystems.Run: the system set is destroyed");
    for (IEcsRunSystem* system : _run) {
        // A stop request ends a long frame early; the engine loop turns it into the quit.
        if (Application::StopRequested()) return;
        system->Run(*this);
    }
}

void EcsSystems::Destroy() {
    if (_state == State::Building) detail::ThrowEcs("EcsSystems.Destroy: Init has not run");
    if (_state == State::Destroyed) detail::ThrowEcs("EcsSystems.Destroy: already destroyed");
    // Set before the steps, so a Run or Destroy call made from one of them throws.
    _state = State::Destroyed;
    for (IEcsSystem* system : _all) {
        if (auto* destroy = dynamic_cast<IEcsDestroySystem*>(system)) destroy->Destroy(*this);
    }
    for (IEcsSystem* system : _all) {
        if (auto* post = dynamic_cast<IEcsPostDestroySystem*>(system)) post->PostDestroy(*this);
    }
    _run.clear();
}

}  // namespace engine
