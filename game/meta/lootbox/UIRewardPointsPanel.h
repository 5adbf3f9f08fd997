#pragma once
/// The "+points" panel over a won roulette slot: it fades in along a curve on real time and pops
/// in from its start scale.
#include "engine/content/AnimationCurve.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Canvas.h"
#include "game/frame/ui/ActivateView.h"
#include "game/meta/viewactions/ScaleUpObject.h"

#include <glm/vec3.hpp>

namespace game {

class UIRewardPointsPanel : public UIPanel {
public:
    engine::ObjRef<engine::CanvasGroup> _canvasGroup;
    engine::AnimationCurve _alphaCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float _alphaTime = 0.3f;  ///< seconds of real time
    glm::vec3 _startScale{1.0f};
    engine::ObjRef<ScaleUpObject> _scaleUpObject;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<UIPanel>(v, *this);
        v("_canvasGroup", _canvasGroup);
        v("_alphaCurve", _alphaCurve);
        v("_alphaTime", _alphaTime);
        v("_startScale", _startScale);
        v("_scaleUpObject", _scaleUpObject);
    }

    void OnShow() override;
};

}  // namespace game
