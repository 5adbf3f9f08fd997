/*
 * Turns trigger events into occupant lists, and those lists into animator bools. Run applies the
 * events first, so a body that enters or leaves shows in the animator within the same call. The
 * lists live on the ActivationObstacleTrigger components; the system itself keeps just cached
 * filters and pools and the clean-up countdown.
 */
#include "game/world/hazards/ActivationObstacleSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace game {

void ActivationObstacleSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _triggers = &world.Filter<PhysicTriggerData>().End();
    _obstacles = &world.Filter<RefComponent<DamageObstacle>>().End();
    _triggerData = &world.GetPool<PhysicTriggerData>();
    _obstacleRefs = &world.GetPool<RefComponent<DamageObstacle>>();
}

void ActivationObstacleSystem::Run(engine::EcsSystems&) {
    _timeToUpdateClear -= engine::Time::DeltaTime();
    const bool clear = _timeToUpdateClear <= 0.0f;

    for (int event : *_triggers) {
        const PhysicTriggerData& data = _triggerData->Get(event);
        CollisionCollector* body = data.first.Get();
        const engine::Collider* collider = data.triggerCollider.Get();
        if (!body || !collider || body->RB()->IsKinematic()) continue;
        auto* trigger = collider->GetComponent<ActivationObstacleTrigger>();
        if (!trigger) continue;
        auto& list = trigger->Collecters;
        const auto at = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.Get() == body; });
        if (data.mode == PhysicTriggerData::Mode::Enter) {
            // A body is listed at most once, so a repeated enter does not raise InteractionCount.
            if (at == list.end()) list.emplace_back(body);
        } else if (at != list.end()) {
            list.erase(at);
        }
    }

    for (int entity : *_obstacles) {
        DamageObstacle* obstacle = _obstacleRefs->Get(entity).Value.Get();
        if (!obstacle) continue;
        ActivationObstacleTrigger* trigger = obstacle->ActivationTrigger.Get();
        if (!trigger) continue;
        // Comes before the count is read below, because the empty reference of a destroyed body
        // would still count as an occupant.
        if (clear)
            std::erase_if(trigger->Collecters, [](const auto& c) { return !c; });
        if (engine::Animator* animator = obstacle->ActivationAnimator.Get();
            animator && !obstacle->AnimationBoolParameter.empty())
            animator->SetBool(obstacle->AnimationBoolParameter, trigger->InteractionCount() > 0);
    }

    // Restarted from the full interval, dropping any overshoot: with frames of 0.1 s the countdown
    // runs 0.15, 0.05, -0.05, so every third frame cleans up.
    if (clear) _timeToUpdateClear = UpdateClearTime;
}

}  // namespace game
