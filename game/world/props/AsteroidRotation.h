#pragma once
/// Spins its object at a constant rate about its own axes, on scaled time (a drifting rock).
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace game {

class AsteroidRotation : public engine::Component {
public:
    /// Degrees per second about the object's own axes.
    glm::vec3 Rot{0.0f};

    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("Rot", Rot);
    }
};

}  // namespace game
