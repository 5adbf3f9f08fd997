#pragma once
/// A line through points, drawn as a flat ribbon that faces the camera, with its width and colour
/// running from start to end. Points are in world space, or in the object's space without
/// `UseWorldSpace`. Its material is unlit unless content says otherwise.
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() {
        _materialSettings.Unlit = true;
        _materialSettings.CastShadows = false;
    }

    std::vector<glm::vec3> Positions;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    engine::Color StartColor;
    engine::Color EndColor;
    bool UseWorldSpace = true;
    bool Loop = false;

    template <class V>
    void Visit(V& v) {
        VisitBase<Renderer>(v, *this);
        v("Positions", Positions);
        v("StartWidth", StartWidth);
        v("EndWidth", EndWidth);
        v("StartColor", StartColor);
        v("EndColor", EndColor);
        v("UseWorldSpace", UseWorldSpace);
        v("Loop", Loop);
    }

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    /// New points are at the origin; a negative count is 0.
    void SetPositionCount(int count);
    /// An index out of range is an error line and no change.
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    /// The points in world space.
    std::vector<glm::vec3> WorldPositions() const;
};

}  // namespace engine
