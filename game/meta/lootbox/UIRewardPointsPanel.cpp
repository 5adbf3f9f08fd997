/*
 * Starts two independent effects each time the panel is shown, a fade and a pop-in; either is
 * skipped when its reference is empty.
 */
#include "game/meta/lootbox/UIRewardPointsPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void UIRewardPointsPanel::OnShow() {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        // The tween holds a reference and its own curve, so it does not depend on this panel and
        // stops writing once the group is gone.
        engine::ObjRef<engine::CanvasGroup> target(group);
        const engine::AnimationCurve curve = _alphaCurve;
        // Applied at once, so the old alpha is not seen before the first step.
        group->alpha = curve.Evaluate(0.0f);
        engine::TweenEngine::Main()
            .Progress(_alphaTime,
                      [target, curve](float t) {
                          if (engine::CanvasGroup* g = target.Get()) g->alpha = curve.Evaluate(t);
                      })
            .SetIgnoreTimeScale(true);  // no target: the pop-in below cancels its object's tweens
    }
    if (ScaleUpObject* scale = _scaleUpObject.Get()) {
        scale->GetGameObject()->GetTransform()->SetLocalScale(_startScale);
        scale->ScaleUp();
    }
}

}  // namespace game
