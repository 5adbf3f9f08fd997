/*
 * Sizes and owns the separate world that holds events, and clears listed event types when the
 * pipeline runs its destroy step.
 */
#include "engine/ecs/EcsEventBus.h"

#include <fmt/core.h>

#include <algorithm>

namespace engine {

void EcsDestroyEventsSystem::Run(EcsSystems&) {
    std::shared_ptr<EcsWorld> world = _world.lock();
    // The locked pointer keeps the world's memory for the whole run, but a destroyed world can
    // still be held by the bus, hence the second test.
    if (!world || !world->IsAlive()) return;
    for (Step step : _steps) step(*world);
}

EcsEventBus::EcsEventBus(int eventsCapacity, int singletonsCapacity) {
    EcsWorldConfig config;
    config.Entities = std::max(eventsCapacity, 1) + std::max(singletonsCapacity, 1);
    config.PoolDenseSize = std::max(eventsCapacity, 1);
    config.FilterEntities = std::max(eventsCapacity, 1);
    // Each singleton type needs a pool of its own; the defaults give 16.
    config.Pools = std::max(singletonsCapacity, 1) + 8;
    config.Filters = 8;
    _world = EcsWorld::Create(config);
}

EcsEventBus::~EcsEventBus() = default;

EcsDestroyEventsSystem EcsEventBus::GetDestroyEventsSystem(int capacity) {
    return EcsDestroyEventsSystem(_world, capacity);
}

void EcsEventBus::Destroy() {
    _world->Destroy();
}

void EcsEventBus::ThrowNoSingleton(const char* mangledType) {
    detail::ThrowEcs(fmt::format("EcsEventBus.GetEventBodySingleton: no singleton event {}",
                                 detail::EcsDemangle(mangledType)));
}

}  // namespace engine
