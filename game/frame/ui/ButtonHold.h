#pragma once
/// A press-and-release button: content calls on pointer down and on pointer up (held flags of
/// the touch controls).
#include "engine/content/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class ButtonHold : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    engine::CallbackList OnButtonDown;
    engine::CallbackList OnButtonUp;

    template <class V>
    void Visit(V& v) {
        v("OnButtonDown", OnButtonDown);
        v("OnButtonUp", OnButtonUp);
    }

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
};

}  // namespace game
