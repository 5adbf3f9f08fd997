#pragma once
/// A baked navigation mesh (one Detour tile) and the query that searches it. Made by BakeNavMesh;
/// the scene's NavigationSettings owns it.
#include "engine/physics/Bounds.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string_view>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

/// Where a point lies on the mesh: the polygon and the point on it.
struct NavPoint {
    unsigned int Polygon = 0;
    glm::vec3 Position{0.0f};
};

class NavMesh {
public:
    /// Takes both; they are freed with it.
    NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Half size of the box searched round a point that is off the mesh.
    static constexpr glm::vec3 kSearchHalfExtents{2.0f, 3.0f, 2.0f};

    /// The mesh point nearest to `point` within the box of half size `halfExtents` round it;
    /// false when the box holds no part of the mesh.
    bool FindNearest(glm::vec3 point, NavPoint& nearest, glm::vec3 halfExtents = kSearchHalfExtents) const;
    /// The corners of the shortest path between the mesh points nearest to `from` and `to`, both
    /// ends included; empty when either end is off the mesh. A goal that cannot be reached gives
    /// the path to the reachable point nearest to it.
    std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;
    /// Summed length of a corner list.
    static float Length(const std::vector<glm::vec3>& corners);

    int PolygonCount() const;
    /// The box round every polygon.
    Bounds GetBounds() const;

    dtNavMesh* Detour() const { return _mesh; }
    dtNavMeshQuery* Query() const { return _query; }
    /// Every walkable polygon passes it.
    const dtQueryFilter& Filter() const { return *_filter; }

private:
    dtNavMesh* _mesh;
    dtNavMeshQuery* _query;
    std::unique_ptr<dtQueryFilter> _filter;
};

/// The sizes a mesh is baked for (see NavigationSettings).
struct NavBakeConfig {
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    float StepHeight = 0.4f;
    float MaxSlope = 45.0f;
    float CellSize = 0.2f;
};

struct NavGeometry;

/// Bakes one tile over the geometry's bounds. Null, with one warning naming `what`, when nothing
/// in it is walkable or a size is unusable.
std::unique_ptr<NavMesh> BakeNavMesh(const NavGeometry& geometry, const NavBakeConfig& config,
                                     std::string_view what);

}  // namespace engine
