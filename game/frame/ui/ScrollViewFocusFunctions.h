#pragma once
/// Scrolls a scroll view until an item of its content is centred.
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <glm/glm.hpp>

namespace game {

class ScrollViewFocusFunctions {
public:
    /// The normalised position that centres `item` (plus `offset`, in the content's units) on
    /// each axis that scrolls and whose scaled content is larger than the viewport; the other
    /// axes keep the view's current value.
    static glm::vec2 FocusTarget(const engine::ScrollRect& scrollView, const engine::RectTransform& item,
                                 glm::vec2 offset);
    /// Eases the view from where it is to FocusTarget, advancing by `speed` × unscaled frame
    /// time per frame; a speed of 0 or less jumps there at once.
    static engine::Routine FocusOnItemCoroutine(engine::ScrollRect* scrollView, engine::RectTransform* item,
                                                glm::vec2 offset, float speed);
};

}  // namespace game
