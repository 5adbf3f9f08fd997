/*
 * Implements timers by presence: an entity with a Cooldown is waiting, one without it is ready, so
 * other systems can filter on the component instead of comparing times. One system counts down and
 * removes, the other applies restart requests.
 */
#include "game/services/ads/CooldownSystems.h"

#include "engine/core/Time.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/services/ads/CooldownComponents.h"

namespace game::Ads {

void CooldownSystem::Init(engine::EcsSystems& systems) {
    _cooldowns = &systems.GetWorld().Filter<Cooldown>().End();
    _pool = &systems.GetWorld().GetPool<Cooldown>();
}

void CooldownSystem::Run(engine::EcsSystems&) {
    // Unscaled: a pause goes on while an ad or a popup has stopped the game.
    const float dt = engine::Time::UnscaledDeltaTime();
    for (const int entity : *_cooldowns) {
        Cooldown& cooldown = _pool->Get(entity);
        cooldown.LeftTime -= dt;
        // With 0.01 left, a frame of 0.016 gives -0.006 and the component goes in that same
        // update. `cooldown` must not be used after Del.
        if (cooldown.LeftTime <= 0.0f) _pool->Del(entity);
    }
}

void ForceRestartCooldownSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _requests = &_world->Filter<ForceRestartCooldown>().End();
}

void ForceRestartCooldownSystem::Run(engine::EcsSystems&) {
    auto& requests = _world->GetPool<ForceRestartCooldown>();
    auto& cooldowns = _world->GetPool<Cooldown>();
    for (const int entity : *_requests) {
        // A countdown that has run out left no component, so one is added. A running one is
        // overwritten, which can also shorten it: 50 left and a restart at 20 gives 20.
        Cooldown& cooldown = cooldowns.Has(entity) ? cooldowns.Get(entity) : cooldowns.Add(entity);
        cooldown.LeftTime = requests.Get(entity).RestartTime;
    }
}

void RegisterCooldownSystems() {
    SystemRegistry::Register<CooldownSystem>("CooldownSystem");
    SystemRegistry::Register<ForceRestartCooldownSystem>("ForceRestartCooldownSystem");
}

}  // namespace game::Ads
