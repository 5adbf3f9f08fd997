/*
 * Drives an animator through named triggers, remembering each non-empty name so that later calls
 * can reset it.
 */
#include "game/frame/conditions/AnimatorHolder.h"

#include "engine/core/Log.h"

namespace game {

void TriggerAnimatorHolder::SetTrigger(std::string_view name) {
    if (name.empty())
        engine::Log::Error("TriggerAnimatorHolder: SetTrigger IsNullOrEmpty");
    else
        _triggerNames.emplace(name);
    engine::Animator* animator = _animator.Get();
    if (!animator) return;  // its object is gone: nothing left to drive
    // With "idle" and "run" remembered, SetTrigger("run") resets "idle" and sets "run".
    for (const std::string& trigger : _triggerNames) {
        if (trigger == name)
            animator->SetTrigger(trigger);
        else
            animator->ResetTrigger(trigger);
    }
}

}  // namespace game
