#pragma once
/// What AI behaviours drive a unit's animation through: its animator and a trigger setter.
#include "engine/anim/Animator.h"
#include "engine/scene/ObjRef.h"

#include <set>
#include <string>
#include <string_view>

namespace game {

class IAnimatorHolder {
public:
    virtual ~IAnimatorHolder() = default;
    virtual engine::Animator* GetAnimator() const = 0;
    virtual void SetTrigger(std::string_view name) = 0;
};

/// Keeps at most one trigger set: setting one resets every other trigger it ever set.
class TriggerAnimatorHolder : public IAnimatorHolder {
public:
    void Init(engine::Animator* animator) { _animator = engine::ObjRef<engine::Animator>(animator); }
    /// The animator given to Init; null before, or once it is destroyed.
    engine::Animator* GetAnimator() const override { return _animator.Get(); }
    /// Sets `name` and resets every other trigger used before; an empty name logs
    /// "TriggerAnimatorHolder: SetTrigger IsNullOrEmpty" and resets them all.
    void SetTrigger(std::string_view name) override;

    const std::set<std::string, std::less<>>& TriggerNames() const { return _triggerNames; }

private:
    engine::ObjRef<engine::Animator> _animator;
    std::set<std::string, std::less<>> _triggerNames;
};

}  // namespace game
