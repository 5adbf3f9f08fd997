/*
 * Works out where a carried object can go: it casts a bending trace through the world, draws it as
 * a ribbon and searches it for a free spot. Generate fills the point list that both BuildRibbon
 * and FindObjectPlace read, so it comes first. The functions keep no state between calls; the
 * caller owns the points and the mesh, whose storage is reused.
 */
#include "game/world/placing/PlaceTrace.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/world/placing/ObjectPlaceHelper.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game::PlaceTrace {

glm::vec3 TurnUp(glm::vec3 direction, float degrees) {
    const float length = glm::length(direction);
    // Written as a negation so that a NaN length is returned unchanged too, along with zero,
    // before the divisions below.
    if (!(length > 0.0f)) return direction;
    glm::vec2 flat(direction.x, direction.z);
    const float flatLength = glm::length(flat);
    // Straight up or down has no vertical plane of its own: turn in the forward one.
    flat = flatLength > 1e-6f ? flat / flatLength : glm::vec2(0.0f, 1.0f);
    const float elevation = std::atan2(direction.y / length, flatLength / length);
    const float halfPi = glm::radians(90.0f);
    // The clamp stops the turn at vertical instead of letting it swing over to the other side. A
    // level step (0, 0, 1) turned by -10 degrees becomes about (0, -0.17, 0.98), and after nine
    // such turns it points straight down.
    const float turned = std::clamp(elevation + glm::radians(degrees), -halfPi, halfPi);
    return length * glm::vec3(flat.x * std::cos(turned), std::sin(turned), flat.y * std::cos(turned));
}

engine::GameObject* Generate(glm::vec3 start, glm::vec3 firstStep, const PlaceTraceSettings& settings,
                             std::vector<glm::vec3>& points) {
    points.clear();
    points.push_back(start);
    glm::vec3 step = firstStep;
    const float length = glm::length(step);
    // The start counts as a point, so MaxPoints = 200 allows at most 199 steps.
    while (static_cast<int>(points.size()) < settings.MaxPoints) {
        const glm::vec3 last = points.back();
        engine::RaycastHit hit;
        // One length serves all the casts because TurnUp keeps the step's length.
        if (engine::Physics::Raycast(last, step, hit, length, settings.HitMask,
                                     engine::QueryTriggerInteraction::Ignore)) {
            points.push_back(hit.Point);
            const engine::Collider* collider = hit.GetCollider();
            return collider ? collider->GetGameObject() : nullptr;
        }
        points.push_back(last + step);
        step = TurnUp(step, -settings.SegmentAngleDown);
    }
    return nullptr;
}

void BuildRibbon(std::span<const glm::vec3> points, glm::vec3 side, const engine::Transform& space,
                 const PlaceTraceSettings& settings, engine::Mesh& mesh) {
    // The empty case is split off because size() - 1 would wrap around for an unsigned zero. Three
    // points give 2 pairs, 8 vertices and 12 indices; a single point gives an empty mesh.
    const size_t pairs = points.empty() ? 0 : points.size() - 1;
    // resize keeps the capacity, so a trace no longer than the longest one so far allocates nothing.
    mesh.vertices.resize(pairs * 4);
    mesh.uv.resize(pairs * 4);
    mesh.triangles.resize(pairs * 6);
    mesh.colors.clear();
    const glm::vec3 s = space.InverseTransformDirection(side) * settings.SegmentWidth;
    const float L = settings.SegmentLength;
    glm::vec3 current = pairs ? space.InverseTransformPoint(points[0]) : glm::vec3(0.0f);
    float t = 0.0f;
    for (size_t i = 0; i < pairs; ++i) {
        const glm::vec3 next = space.InverseTransformPoint(points[i + 1]);
        const size_t v = i * 4;
        mesh.vertices[v] = current + s;
        mesh.vertices[v + 1] = current - s;
        mesh.vertices[v + 2] = next + s;
        mesh.vertices[v + 3] = next - s;
        mesh.uv[v] = {0.0f, t};
        mesh.uv[v + 1] = {1.0f, t};
        mesh.uv[v + 2] = {0.0f, t + L};
        mesh.uv[v + 3] = {1.0f, t + L};
        const int32_t a = static_cast<int32_t>(v), b = a + 1, c = a + 2, d = a + 3;
        int32_t* tri = &mesh.triangles[i * 6];
        // Both triangles share the diagonal from a to d and wind the same way, so their normals
        // agree.
        tri[0] = a, tri[1] = b, tri[2] = d;
        tri[3] = a, tri[4] = d, tri[5] = c;
        t += L;
        current = next;
    }
    // Also marks the mesh changed for the drawing back ends; its bounds follow the vertices.
    mesh.RecalculateNormals();
}

bool IsPosClear(const engine::Bounds& bounds, glm::vec3 point, glm::quat rotation, uint32_t mask) {
    const glm::vec3 e = bounds.Extents;
    // The box is raised along world up by its half height, whatever the rotation, and the bounds'
    // own centre is not used.
    return !engine::Physics::CheckBox(point + glm::vec3(0.0f, e.y, 0.0f), e, rotation, mask,
                                      engine::QueryTriggerInteraction::Ignore);
}

std::optional<glm::vec3> FindObjectPlace(const ObjectPlaceHelper& object, std::span<const glm::vec3> points,
                                         uint32_t clearMask) {
    return FindObjectPlace(object.Bounds(), object.GetTransform()->Rotation(), points, clearMask);
}

std::optional<glm::vec3> FindObjectPlace(const engine::Bounds& bounds, glm::quat rotation,
                                         std::span<const glm::vec3> points, uint32_t clearMask) {
    const auto clear = [&](glm::vec3 p) { return IsPosClear(bounds, p, rotation, clearMask); };
    // The test runs before the decrement, so the unsigned index reaches 0 and stops without
    // wrapping.
    for (size_t i = points.size(); i-- > 0;) {
        if (!clear(points[i])) continue;
        if (i + 1 == points.size()) return points[i];
        glm::vec3 c = points[i];
        glm::vec3 n = points[i + 1];
        // Throughout the loop c is clear and n is blocked, since the walk back already rejected
        // points[i + 1]. Ten halvings shrink the gap to 1/1024 of a segment, about 0.001 for a
        // length of 1, and the result is c, a tested position.
        for (int step = 0; step < 10; ++step) {
            const glm::vec3 m = (c + n) * 0.5f;
            if (clear(m))
                c = m;
            else
                n = m;
        }
        return c;
    }
    return std::nullopt;
}

}  // namespace game::PlaceTrace
