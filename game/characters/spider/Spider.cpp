#include "game/characters/spider/Spider.h"

#include "engine/core/Time.h"
#include "engine/scene/Math.h"

#include <algorithm>

namespace game {

glm::vec3 Spider::TentacleStart() const {
    return GetTransform()->Position() + engine::Vec3::Up();
}

void Spider::Attack(engine::Transform* target, std::function<void()> onDamage, std::function<void()> onEnd) {
    StartRoutine(
        AttackRoutine(engine::ObjRef<engine::Transform>(target), std::move(onDamage), std::move(onEnd)));
}

engine::Routine Spider::AttackRoutine(engine::ObjRef<engine::Transform> target,
                                      std::function<void()> onDamage, std::function<void()> onEnd) {
    isAttack = true;
    glm::vec3 seen = target ? target->Position() : TentacleStart();
    for (float elapsed = 0.0f; elapsed < kReachTime; elapsed += engine::Time::DeltaTime()) {
        if (const engine::Transform* now = target.Get()) seen = now->Position();
        _tip = engine::Vec3::Lerp(TentacleStart(), seen, std::clamp(elapsed / kReachTime, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
    _tip = seen;
    if (onDamage) onDamage();
    for (float elapsed = 0.0f; elapsed < kReturnTime; elapsed += engine::Time::DeltaTime()) {
        _tip = engine::Vec3::Lerp(seen, TentacleStart(), std::clamp(elapsed / kReturnTime, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
    _tip = TentacleStart();
    if (onEnd) onEnd();
    isAttack = false;
}

}  // namespace game
