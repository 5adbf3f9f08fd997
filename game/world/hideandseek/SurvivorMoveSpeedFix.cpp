/*
 * Measures the distance covered since the last update and passes it to the animator as a speed.
 */
#include "game/world/hideandseek/SurvivorMoveSpeedFix.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>

namespace game {

// Starting from the current position keeps the first update from measuring a jump from the origin.
void SurvivorMoveSpeedFix::Start() {
    oldPos = GetTransform()->Position();
}

void SurvivorMoveSpeedFix::Update() {
    const glm::vec3 position = GetTransform()->Position();
    const float deltaTime = engine::Time::DeltaTime();
    // A frame without elapsed time would divide by zero; oldPos still moves on below, so a shift
    // made then is not counted later.
    if (deltaTime > 0.0f) {
        // Looked up once, even when nothing is found; an AnimatorComponent added later is not
        // noticed.
        if (!_animatorLooked) {
            _animator = GetComponent<AnimatorComponent>();
            _animatorLooked = true;
        }
        if (const AnimatorComponent* holder = _animator.Get()) {
            // Before registration the holder has not found its controller yet.
            engine::Animator* animator = holder->Animator();
            if (!animator) animator = holder->GetComponentInChildren<engine::Animator>();
            // With speedMod 1, a move of 0.1 in 0.02 seconds gives a MoveSpeed of 5.
            if (animator)
                animator->SetFloat("MoveSpeed", speedMod * glm::distance(position, oldPos) / deltaTime);
        }
    }
    oldPos = position;
}

}  // namespace game
