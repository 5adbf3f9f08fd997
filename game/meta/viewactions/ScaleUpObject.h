#pragma once
/// Plays a scale tween on its own object when code asks (pop-ins of the roulette and its panels),
/// or once when it starts if its settings say so. Settings are custom or a named row of the game
/// settings, resolved on first use and kept; its own local scale is captured on the first
/// operation and is where it scales back to.
#include "engine/scene/Component.h"
#include "game/frame/conditions/EnumValue.h"
#include "game/meta/viewactions/ScaleUpData.h"

#include <functional>

namespace game {

class ScaleUpObject : public engine::Component {
public:
    bool _isCustom = false;
    ScaleUpData _customData;
    ScaleUpDataType _type;

    template <class V>
    void Visit(V& v) {
        v("_isCustom", _isCustom);
        v("_customData", _customData);
        v("_type", _type);
    }

    void Start() override;

    /// Tweens to To over Time along Curve.
    void ScaleUp();
    /// Tweens to To with the default easing, then back along Curve.
    void ScaleUpAndDown();
    /// Stops its tweens and puts the start scale back.
    void ClearScaleUpAndDown();
    /// Tweens back to the start scale along Curve, then calls onComplete.
    void ScaleDown(std::function<void()> onComplete = {});
    void ForceScaleUp();
    void ForceScaleDown();

    /// The resolved settings.
    const ScaleUpData& Data();

private:
    void Init();
    void Cancel();

    ScaleUpData _data;
    bool _isInit = false;
    glm::vec3 _startScale{1.0f};
};

}  // namespace game
