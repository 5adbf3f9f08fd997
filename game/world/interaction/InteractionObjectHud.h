#pragma once
/// The progress ring of the hide-and-seek in-game screen: its fill shows how far the player's
/// work on an interaction object has come, and a done animation plays when one is finished.
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace game {

class InteractionObjectHud : public engine::Component {
public:
    engine::ObjRef<engine::Image> _processImage;
    engine::ObjRef<engine::GameObject> _processView;
    std::string _doneAnimationTriggerName;
    engine::ObjRef<engine::Animator> _doneAnimator;

    /// Sets the ring's fill when there is a ring.
    void UpdateProcessImageFillAmount(float value);
    /// Shows or hides the progress view when there is one.
    void SetActiveProcessView(bool isActive);
    /// Sets the done trigger on the done animator when both are set.
    void PlayDoneAnimation();

    template <class V>
    void Visit(V& v) {
        v("_processImage", _processImage);
        v("_processView", _processView);
        v("_doneAnimationTriggerName", _doneAnimationTriggerName);
        v("_doneAnimator", _doneAnimator);
    }
};

}  // namespace game
