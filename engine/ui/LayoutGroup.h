#pragma once
/// Lays out its active children with a RectTransform in a row or a column, in hierarchy order,
/// from its top-left corner inward by the padding, with spacing between them (cell lists, scroll
/// lists). Children keep their sizes; their anchors go to the top left. With `fitContent` it also
/// sizes itself along its axis to hold them (a scroll view's content). It lays out before every
/// draw (its LateUpdate) and at once on Rebuild.
#include "engine/reflect/Enum.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

enum class LayoutAxis { Horizontal, Vertical };
ENGINE_ENUM_NAMES(LayoutAxis, {{LayoutAxis::Horizontal, "Horizontal"}, {LayoutAxis::Vertical, "Vertical"}})

struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutGroup : public Component {
public:
    LayoutAxis axis = LayoutAxis::Vertical;
    float spacing = 0.0f;
    LayoutPadding padding;
    bool fitContent = false;

    template <class V>
    void Visit(V& v) {
        v("axis", axis);
        v("spacing", spacing);
        v("padding", padding);
        v("fitContent", fitContent);
    }

    /// Lays the children out now.
    void Rebuild();
    void LateUpdate() override { Rebuild(); }
};

}  // namespace engine
