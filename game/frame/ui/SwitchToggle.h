#pragma once
/// An animated on/off switch over the engine's toggle: the handle slides between its off place
/// and the mirror image of it, and the handle and background colours change, on real time.
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <functional>

namespace game {

class SwitchToggle : public engine::Component {
public:
    float _animationTime = 0.5f;  ///< seconds of a full switch
    engine::Color _handleActiveColor;
    engine::Color _backgroundActiveColor;
    engine::ObjRef<engine::Image> _handleImage;
    engine::ObjRef<engine::Image> _backgroundImage;
    engine::ObjRef<engine::Toggle> _toggle;

    template <class V>
    void Visit(V& v) {
        v("_animationTime", _animationTime);
        v("_handleActiveColor", _handleActiveColor);
        v("_backgroundActiveColor", _backgroundActiveColor);
        v("_handleImage", _handleImage);
        v("_backgroundImage", _backgroundImage);
        v("_toggle", _toggle);
    }

    /// Puts the switch into `startValue` without animation or callback and reports later changes
    /// of the toggle to `onValueChanged`. Calling it again does not add a second handler.
    void Init(bool startValue, std::function<void(bool)> onValueChanged);
    void OnDestroy() override;

    bool On = false;

private:
    engine::Toggle* Toggle();
    engine::RectTransform* HandleRect();
    void SetState(bool on);
    void OnToggleChanged(bool on);

    engine::Color _backgroundDefaultColor;
    engine::Color _handleDefaultColor;
    glm::vec2 _handlePosition{0.0f};
    engine::ObjRef<engine::RectTransform> _handleRectTransform;
    std::function<void(bool)> _onValueChanged;
    engine::ObjRef<engine::Toggle> _listenedToggle;
    engine::ListenerList<bool>::Token _handlerToken = 0;
};

}  // namespace game
