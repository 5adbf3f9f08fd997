#include "game/combat/lifetime/LifeTimeComponentSystem.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

namespace {

// Whole seconds with the fraction dropped; printed from a double so that no span overflows.
std::string WholeSeconds(float left) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(static_cast<double>(left)));
    return buffer;
}

}  // namespace

void LifeTimeComponentSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<LifeTime>().Exc<GameObjectDestroy>().Exc<StopLifeTime>().End();
    _lifeTimes = &world.GetPool<LifeTime>();
    _destroys = &world.GetPool<GameObjectDestroy>();
}

void LifeTimeComponentSystem::Run(engine::EcsSystems&) {
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_filter) {
        LifeTime& life = _lifeTimes->Get(entity);
        life.current += dt;
        const float left = std::max(life.total - life.current, 0.0f);
        if (engine::Text* text = life.text.Get()) text->SetText(WholeSeconds(left));
        if (engine::Image* image = life.fillImage.Get())
            image->SetFillAmount(life.total > 0.0f ? left / life.total : 0.0f);
        if (!(life.current < life.total)) {
            // Marked first: dropping the last component would delete the entity on the spot.
            _destroys->Add(entity);
            _lifeTimes->Del(entity);
        }
    }
}

}  // namespace game
