/*
 * Scales its own object between a captured start scale and the target from its settings. Each
 * operation first makes sure Init has run and kills the object's running tweens, so the latest
 * request wins and two tweens never pull at the same scale.
 */
#include "game/meta/viewactions/ScaleUpObject.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"

namespace game {

// Runs once. The start scale must be read before anything here changes it, or later scale-downs
// would return to a half-scaled size; changes to the custom settings after this have no effect.
void ScaleUpObject::Init() {
    if (_isInit) return;
    _isInit = true;
    _data = _isCustom ? _customData : Facade::Settings().GetScaleUpData(_type);
    _startScale = GetGameObject()->GetTransform()->LocalScale();
}

const ScaleUpData& ScaleUpObject::Data() {
    Init();
    return _data;
}

void ScaleUpObject::Cancel() {
    // Kills by target, which is why each tween here sets the game object as its target. Other
    // tweens with that target stop too.
    engine::TweenEngine::Main().Kill(GetGameObject());
}

void ScaleUpObject::Start() {
    if (Data().OnAwake) ScaleUp();
}

void ScaleUpObject::ScaleUp() {
    Init();
    Cancel();
    engine::tweens::Scale(*GetGameObject()->GetTransform(), _data.To, _data.Time)
        .SetEase(_data.Curve)
        .SetIgnoreTimeScale(_data.IsIgnoreTimeScale)
        .SetTarget(GetGameObject());
}

void ScaleUpObject::ScaleUpAndDown() {
    // Also resolves the settings through Init, so _data is ready below, and starts the pulse from
    // the start scale.
    ClearScaleUpAndDown();
    engine::GameObject* object = GetGameObject();
    // The completion holds an ObjRef instead of this, so it can tell when the component is gone.
    engine::ObjRef<ScaleUpObject> self(this);
    engine::tweens::Scale(*object->GetTransform(), _data.To, _data.Time)
        .SetIgnoreTimeScale(_data.IsIgnoreTimeScale)
        .SetTarget(object)
        .OnComplete([self] {
            ScaleUpObject* me = self.Get();
            if (!me) return;
            // Each half takes the full Time: with Time 0.2 the pulse lasts 0.4 seconds.
            engine::tweens::Scale(*me->GetGameObject()->GetTransform(), me->_startScale, me->_data.Time)
                .SetEase(me->_data.Curve)
                .SetIgnoreTimeScale(me->_data.IsIgnoreTimeScale)
                .SetTarget(me->GetGameObject());
        });
}

void ScaleUpObject::ClearScaleUpAndDown() {
    Init();
    Cancel();
    GetGameObject()->GetTransform()->SetLocalScale(_startScale);
}

void ScaleUpObject::ScaleDown(std::function<void()> onComplete) {
    Init();
    Cancel();
    auto tween = engine::tweens::Scale(*GetGameObject()->GetTransform(), _startScale, _data.Time);
    tween.SetEase(_data.Curve).SetIgnoreTimeScale(_data.IsIgnoreTimeScale).SetTarget(GetGameObject());
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void ScaleUpObject::ForceScaleUp() {
    Init();
    Cancel();
    GetGameObject()->GetTransform()->SetLocalScale(_data.To);
}

void ScaleUpObject::ForceScaleDown() {
    Init();
    Cancel();
    GetGameObject()->GetTransform()->SetLocalScale(_startScale);
}

}  // namespace game
