#pragma once
/// On the object of a character's animator (a unit's or the player's): turns the attack clips'
/// animation events "StartAttack", "EndAttack" and "Attack" into notifications. The AI brain
/// hears the first two, the player the last.
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"

#include <string_view>

namespace game {

class UnitAnimationEventHandler : public engine::Component, public engine::IAnimationEventReceiver {
public:
    engine::ListenerList<> OnStartAttack;
    engine::ListenerList<> OnEndAttack;
    engine::ListenerList<> OnAttack;

    /// Each raises its notification when it has listeners.
    void StartAttack();
    void EndAttack();
    void Attack();

    bool OnAnimationEvent(std::string_view name) override;
};

}  // namespace game
