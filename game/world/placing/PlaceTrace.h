#pragma once
/// The geometry of the placing tool: the trace that bends down segment by segment until it meets
/// something, the flat ribbon drawn along it, the free-box test and the search for a free place
/// along the trace. Kept apart from the tool's states so that each can be driven on its own.
#include "engine/physics/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class ObjectPlaceHelper;

struct PlaceTraceSettings {
    float SegmentLength = 1.0f;
    float SegmentWidth = 0.1f;       ///< half the ribbon's width, times the side vector's length
    float SegmentAngleDown = 10.0f;  ///< degrees each further segment turns towards straight down
    int MaxPoints = 200;
    uint32_t HitMask = 0;  ///< the layers the trace stops at
};

namespace PlaceTrace {

/// `direction` turned by `degrees` towards straight up (negative: towards straight down) in its
/// vertical plane, stopping at straight up or down; its length is kept.
glm::vec3 TurnUp(glm::vec3 direction, float degrees);

/// Fills `points` (emptied first; its storage is reused) with the trace from `start`: each step
/// is cast as a ray (trigger colliders ignored) and, without a hit, taken and then turned down.
/// Ends at the first hit point, whose object it returns, or after MaxPoints points (null).
engine::GameObject* Generate(glm::vec3 start, glm::vec3 firstStep, const PlaceTraceSettings& settings,
                             std::vector<glm::vec3>& points);

/// Rebuilds `mesh` in place as the ribbon along `points` in the local space of `space`: per pair
/// of neighbours four vertices (±side × width at each end), two triangles and texture rows that
/// advance by the segment length. `side` is the world side vector, not normalised.
void BuildRibbon(std::span<const glm::vec3> points, glm::vec3 side, const engine::Transform& space,
                 const PlaceTraceSettings& settings, engine::Mesh& mesh);

/// No collider of `mask` (triggers ignored) overlaps a box of the bounds' half size, turned by
/// `rotation`, standing on `point` (its centre half its height above the point).
bool IsPosClear(const engine::Bounds& bounds, glm::vec3 point, glm::quat rotation, uint32_t mask);

/// The free place for the object nearest the end of the trace: the last clear point walking back
/// from the end, moved by ten halvings towards its uncleared neighbour; none when no point is clear.
/// The object is measured now (its Bounds and world rotation).
std::optional<glm::vec3> FindObjectPlace(const ObjectPlaceHelper& object, std::span<const glm::vec3> points,
                                         uint32_t clearMask);
/// The same search for a box of the given bounds and rotation.
std::optional<glm::vec3> FindObjectPlace(const engine::Bounds& bounds, glm::quat rotation,
                                         std::span<const glm::vec3> points, uint32_t clearMask);

}  // namespace PlaceTrace
}  // namespace game
