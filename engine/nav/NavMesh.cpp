/*
 * Answers point and path questions on a baked mesh through one Detour query and one filter.
 * FindPath first snaps both ends to the mesh with FindNearest, then finds a chain of polygons and
 * pulls it tight into corners. The polygon count and the bounds are worked out from the tiles on
 * each call.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>

namespace engine {

NavMesh::NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query)
    : _mesh(mesh), _query(query), _filter(std::make_unique<dtQueryFilter>()) {}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

bool NavMesh::FindNearest(glm::vec3 point, NavPoint& nearest, glm::vec3 halfExtents) const {
    dtPolyRef ref = 0;
    float found[3];
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // Detour reports success even when the box holds no polygon, and leaves the reference at 0.
    if (dtStatusFailed(_query->findNearestPoly(center, extents, _filter.get(), &ref, found)) || ref == 0)
        return false;
    nearest.Polygon = ref;
    nearest.Position = {found[0], found[1], found[2]};
    return true;
}

std::vector<glm::vec3> NavMesh::FindPath(glm::vec3 from, glm::vec3 to) const {
    NavPoint start, goal;
    if (!FindNearest(from, start) || !FindNearest(to, goal)) return {};
    constexpr int kMaxPolygons = 256;
    dtPolyRef polygons[kMaxPolygons];
    int polygonCount = 0;
    const float* a = &start.Position.x;
    const float* b = &goal.Position.x;
    // A partial result is not a failed status, so an unreachable goal goes on below. A route of
    // more than 256 polygons is cut to its first 256 and is treated the same way.
    if (dtStatusFailed(_query->findPath(start.Polygon, goal.Polygon, a, b, _filter.get(), polygons, &polygonCount,
                                        kMaxPolygons)) ||
        polygonCount == 0)
        return {};
    // A partial path ends on the reachable polygon nearest the goal: aim at its closest point.
    float end[3] = {b[0], b[1], b[2]};
    if (polygons[polygonCount - 1] != goal.Polygon) _query->closestPointOnPoly(polygons[polygonCount - 1], b, end, nullptr);
    float corners[kMaxPolygons * 3];
    int cornerCount = 0;
    if (dtStatusFailed(_query->findStraightPath(a, end, polygons, polygonCount, corners, nullptr, nullptr,
                                                &cornerCount, kMaxPolygons)))
        return {};
    std::vector<glm::vec3> path;
    path.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return path;
}

float NavMesh::Length(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    // Starting at 1 makes an empty list or a single corner give 0.
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh& mesh = *_mesh;
    int count = 0;
    // Unused tile slots have no header and are passed over.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

Bounds NavMesh::GetBounds() const {
    const dtNavMesh& mesh = *_mesh;
    bool any = false;
    Bounds bounds;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        for (int v = 0; v < tile->header->vertCount; ++v) {
            const glm::vec3 p(tile->verts[v * 3], tile->verts[v * 3 + 1], tile->verts[v * 3 + 2]);
            // The first vertex starts the box at zero size, so the default bounds never widen the
            // result.
            if (!any) bounds = Bounds(p, glm::vec3(0.0f));
            else bounds.Encapsulate(p);
            any = true;
        }
    }
    return bounds;
}

}  // namespace engine
