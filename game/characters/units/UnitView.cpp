/*
 * Connects a unit's animator to its shared trigger holder and finds or adds the animation event
 * handler.
 */
#include "game/characters/units/UnitView.h"

#include "engine/scene/GameObject.h"
#include "game/characters/units/UnitAnimationEventHandler.h"

namespace game {

void UnitView::Init() {
    _triggerAnimatorHolder->Init(_animator.Get());
}

UnitAnimationEventHandler* UnitView::AnimationEventHandler() {
    // When the cached reference yields nothing the search runs again, so a missing animator is
    // retried on the next call.
    if (UnitAnimationEventHandler* cached = _animationEventHandler.Get()) return cached;
    engine::Animator* animator = _animator.Get();
    if (!animator) return nullptr;
    engine::GameObject* object = animator->GetGameObject();
    UnitAnimationEventHandler* handler = object->GetComponent<UnitAnimationEventHandler>();
    if (!handler) handler = object->AddComponent<UnitAnimationEventHandler>();
    _animationEventHandler = handler;
    return handler;
}

}  // namespace game
