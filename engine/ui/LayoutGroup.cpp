/*
 * Places active child cells one after another along an axis by rewriting their anchors, size
 * offset and position. A running offset starts at the leading padding and grows by each cell's
 * size and the spacing, and can finally become the group's own size.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

void LayoutGroup::Rebuild() {
    GameObject* self = GetGameObject();
    std::vector<RectTransform*> cells;
    for (const Transform* child : self->GetTransform()->Children()) {
        GameObject* o = child->GetGameObject();
        if (!o->ActiveSelf()) continue;
        if (RectTransform* rt = FirstComponentAs<RectTransform>(*o)) cells.push_back(rt);
    }
    const bool horizontal = axis == LayoutAxis::Horizontal;
    // Cells keep their own sizes; anchoring them to the top-left corner makes that size exact.
    float along = horizontal ? padding.left : padding.top;
    for (size_t i = 0; i < cells.size(); ++i) {
        RectTransform* cell = cells[i];
        // Read the size before moving the anchors, because it depends on them; with both anchors
        // equal, sizeDelta alone is the size.
        const glm::vec2 size = cell->Size();
        cell->anchorMin = cell->anchorMax = {0.0f, 1.0f};
        cell->sizeDelta = size;
        if (i > 0) along += spacing;
        // Y grows upward, so a column uses negative offsets. With top padding 10, spacing 5,
        // height 40 and pivot.y 1, the first two cells sit at -10 and -55.
        const glm::vec2 position =
            horizontal
                ? glm::vec2{along + cell->pivot.x * size.x, -padding.top - (1.0f - cell->pivot.y) * size.y}
                : glm::vec2{padding.left + cell->pivot.x * size.x, -along - (1.0f - cell->pivot.y) * size.y};
        cell->SetAnchoredPosition(position);
        along += horizontal ? size.x : size.y;
    }
    if (!fitContent) return;
    RectTransform* own = FirstComponentAs<RectTransform>(*self);
    if (!own) return;
    glm::vec2 size = own->Size();
    if (horizontal)
        size.x = along + padding.right;
    else
        size.y = along + padding.bottom;
    own->SetSize(size);
}

}  // namespace engine
