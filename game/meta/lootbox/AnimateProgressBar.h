#pragma once
/// A fill bar with a "current/max" label that runs from one value to another on real time (the
/// roulette's progress of the won entry).
#include "engine/core/Routine.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ui/ActivateView.h"

namespace game {

class AnimateProgressBar : public ActivateView {
public:
    engine::ObjRef<engine::Text> _progressText;
    engine::ObjRef<engine::Image> _fillImage;
    float _animTime = 0.5f;  ///< seconds of real time

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<ActivateView>(v, *this);
        v("_progressText", _progressText);
        v("_fillImage", _fillImage);
        v("_animTime", _animTime);
    }

    /// Stores the run and stands at its start.
    void SetContent(float from, float to, float max);
    /// The fill is current/max; the label the whole parts of both.
    void UpdateView();
    /// Runs from the start to exactly the end over _animTime seconds of real time.
    engine::Routine Animate();

    float CurrentValue() const { return _currentValue; }

private:
    float _fromValue = 0.0f;
    float _toValue = 0.0f;
    float _maxValue = 1.0f;
    float _currentValue = 0.0f;
};

}  // namespace game
