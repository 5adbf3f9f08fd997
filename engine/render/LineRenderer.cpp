/*
 * Edits and reads a line's points behind index checks, and converts them to world space through
 * the object's transform.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Clamped before the cast, since -1 as size_t would be a huge size. Growing or shrinking
    // leaves the remaining points as they were.
    Positions.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer::SetPosition: index {} is out of range (count {}) on '{}'", index,
                   PositionCount(), Name());
        return;
    }
    Positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged here and reads as the origin.
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return Positions[static_cast<size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // Already in world space, so the transform is not applied.
    if (UseWorldSpace) return Positions;
    std::vector<glm::vec3> world;
    world.reserve(Positions.size());
    const Transform* t = GetTransform();
    for (const glm::vec3& p : Positions) world.push_back(t->TransformPoint(p));
    return world;
}

}  // namespace engine
