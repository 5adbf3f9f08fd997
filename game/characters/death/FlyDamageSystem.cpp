/*
 * Passes the value of each damage request to its target's Health for display, without changing the
 * request or the health.
 */
#include "game/characters/death/FlyDamageSystem.h"

#include "game/characters/health/Health.h"

namespace game {

void FlyDamageSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _requests = &_world->Filter<DamageComponent>().End();
    _damages = &_world->GetPool<DamageComponent>();
    _healths = &_world->GetPool<RefComponent<Health>>();
}

void FlyDamageSystem::Run(engine::EcsSystems&) {
    for (int request : *_requests) {
        const DamageComponent& damage = _damages->Get(request);
        std::shared_ptr<engine::EcsWorld> world;
        int target = -1;
        // Unpack must come first, since it fills in world and target. Requests aimed at another
        // world are dropped because the number would index the wrong entity in this pool.
        if (!damage.To.Unpack(world, target) || world.get() != _world || !_healths->Has(target)) continue;
        if (Health* health = _healths->Get(target).Value.Get()) health->ShowFlyDamage(damage.Value);
    }
}

}  // namespace game
