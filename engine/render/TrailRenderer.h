#pragma once
/// A ribbon through the object's recent positions: while `Emitting`, each late update adds the
/// object's position once it is `MinVertexDistance` from the last point; every point lives `Time`
/// seconds of scaled time and then goes. Width and colour run from the newest point (start) to
/// the oldest (end). Switching emission off keeps the points until they expire; switching it back
/// on starts a new piece, so separate skids are never joined. Unlit unless content says otherwise.
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer() {
        _materialSettings.Unlit = true;
        _materialSettings.CastShadows = false;
    }

    struct Point {
        glm::vec3 Position{0.0f};
        double Born = 0.0;         ///< scaled time since start
        bool StartsPiece = false;  ///< not joined to the point before it
    };

    bool Emitting = true;
    /// Seconds a point lives.
    float Time = 5.0f;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    engine::Color StartColor;
    engine::Color EndColor;
    float MinVertexDistance = 0.1f;
    /// Lies flat, its width across its path in the horizontal plane (skid marks); otherwise it
    /// faces the camera.
    bool Flat = false;

    template <class V>
    void Visit(V& v) {
        VisitBase<Renderer>(v, *this);
        v("Emitting", Emitting);
        v("Time", Time);
        v("StartWidth", StartWidth);
        v("EndWidth", EndWidth);
        v("StartColor", StartColor);
        v("EndColor", EndColor);
        v("MinVertexDistance", MinVertexDistance);
        v("Flat", Flat);
    }

    /// Oldest first.
    const std::vector<Point>& Points() const { return _points; }
    int PositionCount() const { return static_cast<int>(_points.size()); }
    void Clear() { _points.clear(); }
    /// Drops expired points and, while emitting, adds the object's position; LateUpdate calls it
    /// at the scaled time now.
    void Advance(double now);

    void LateUpdate() override;
    void OnEnable() override;

private:
    std::vector<Point> _points;
    bool _wasEmitting = false;
};

}  // namespace engine
