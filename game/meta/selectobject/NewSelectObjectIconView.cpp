/*
 * Steps the badge's animator by hand, so that it keeps moving while game time stands still.
 */
#include "game/meta/selectobject/NewSelectObjectIconView.h"

#include "engine/core/Time.h"

namespace game {

void NewSelectObjectIconView::Update() {
    if (engine::Animator* animator = _newViewAnimator.Get())
        animator->UpdateBy(engine::Time::UnscaledDeltaTime());
}

}  // namespace game
