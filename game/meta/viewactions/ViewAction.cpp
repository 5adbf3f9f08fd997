/*
 * Turns view action settings into playable actions: Create builds the action, Play runs it.
 * Showing and hiding just switch the target's active state, while the scale action plays a tween
 * from the captured start scale and puts that scale back at the end.
 */
#include "game/meta/viewactions/ViewAction.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Helper.h"

namespace game::ViewActions {

std::unique_ptr<ViewAction> ShowObject::Create() {
    return std::make_unique<ShowObjectAction>(*this);
}

std::unique_ptr<ViewAction> HideObject::Create() {
    return std::make_unique<HideObjectAction>(*this);
}

std::unique_ptr<ViewAction> ScaleUp::Create() {
    return std::make_unique<ScaleUpAction>(*this);
}

const ScaleUpData& ScaleUp::Data() {
    // Resolved on first use and then kept, so the settings table is consulted at most once per
    // ScaleUp.
    if (!_isResolved) {
        _isResolved = true;
        _data = IsCustom ? _customData : Facade::Settings().GetScaleUpData(_type);
    }
    return _data;
}

void ShowObjectAction::Play() {
    Helper::SafeSetActive(_data.TargetObject.Get(), true);
}

void HideObjectAction::Play() {
    Helper::SafeSetActive(_data.TargetObject.Get(), false);
}

ScaleUpAction::ScaleUpAction(ScaleUp& data) : _data(data) {
    if (engine::GameObject* target = data.TargetObject.Get()) {
        _transform = engine::ObjRef<engine::Transform>(target->GetTransform());
        // Captured at construction, so the action should be created while the target has its
        // resting scale; Clear and the completion both return to this value.
        _startScale = target->GetTransform()->LocalScale();
    }
}

void ScaleUpAction::Clear() {
    engine::Transform* transform = _transform.Get();
    if (!transform) return;
    engine::TweenEngine::Main().Kill(transform->GetGameObject());
    transform->SetLocalScale(_startScale);
}

void ScaleUpAction::Play() {
    engine::Transform* transform = _transform.Get();
    if (!transform) return;
    // Stops a pulse still running, so a replay begins at the start scale and not somewhere in
    // between.
    Clear();
    transform->SetLocalScale(_startScale);
    const ScaleUpData& data = _data.Data();
    // A pulse of no length is over as soon as it starts; a tween of no length looping for ever
    // would never let the frame end.
    if (data.Time <= 0.0f) return;
    engine::Tween tween = engine::tweens::Scale(*transform, data.To, data.Time);
    tween.SetEase(data.Curve)
        .SetIgnoreTimeScale(data.IsIgnoreTimeScale)
        .SetTarget(transform->GetGameObject());
    if (data.IsLoop) {
        // An endless loop never completes, so it gets no completion handler; Clear is what stops
        // it and restores the scale.
        tween.SetLoops(-1, engine::LoopType::Restart);
    } else {
        engine::ObjRef<engine::Transform> target = _transform;
        const glm::vec3 start = _startScale;
        // The tween may outlive this action's holder: the completion reads only what it copied.
        tween.OnComplete([target, start] {
            if (engine::Transform* t = target.Get()) {
                engine::TweenEngine::Main().Kill(t->GetGameObject());
                // Puts back the exact start scale wherever the curve ended: from 1 towards 1.2,
                // the target finishes at 1.
                t->SetLocalScale(start);
            }
        });
    }
}

}  // namespace game::ViewActions
