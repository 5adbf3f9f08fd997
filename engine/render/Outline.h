#pragma once
/// An outline around an object's meshes (its own and its children's mesh renderers), switched by
/// the component's enabled flag.
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class Outline : public Component {
public:
    engine::Color OutlineColor{1.0f, 0.85f, 0.2f, 1.0f};
    float OutlineWidth = 0.03f;  ///< metres the outline stands out of the surface

    template <class V>
    void Visit(V& v) {
        v("OutlineColor", OutlineColor);
        v("OutlineWidth", OutlineWidth);
    }

    /// Enabled outlines on active objects.
    static const std::vector<Outline*>& AllEnabled();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
