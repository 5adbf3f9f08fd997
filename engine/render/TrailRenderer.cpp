/*
 * Keeps a trail's points in order of time: each late update drops the old ones from the front,
 * then may append the object's position at the back.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

void TrailRenderer::Advance(double now) {
    const double life = std::max(0.0f, Time);
    const auto expired =
        std::find_if(_points.begin(), _points.end(), [&](const Point& p) { return now - p.Born < life; });
    // Oldest points come first, so the expired ones form one run at the front; a life of 0 clears
    // them all.
    _points.erase(_points.begin(), expired);
    if (!Emitting) {
        _wasEmitting = false;
        return;
    }
    const glm::vec3 here = GetTransform()->Position();
    const bool resumed = !_wasEmitting;
    _wasEmitting = true;
    if (!resumed && !_points.empty()) {
        const glm::vec3 last = _points.back().Position;
        const float step = std::max(0.0f, MinVertexDistance);
        // Compares squares to spare the root; with a step of 0 even a still object adds a point.
        if (glm::dot(here - last, here - last) < step * step) return;
    }
    _points.push_back({here, now, resumed});
}

void TrailRenderer::LateUpdate() {
    Advance(engine::Time::TimeSinceStart());
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A trail switched off and on again does not jump from where it was.
    _wasEmitting = false;
}

}  // namespace engine
