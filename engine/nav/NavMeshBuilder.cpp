// Baking a navigation mesh with Recast: voxelise the triangles, keep the spans an agent can stand
// in, erode them by its radius, split them into regions and trace those into polygons, then hand
// the polygons to Detour as one tile. Nothing is cached: a scene bakes each time it loads.
#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// Detour's default filter passes a polygon only if it has some flag set, so this must not be 0.
constexpr unsigned short kWalkableFlag = 1;
// The most nodes one path search may open; a search that runs out ends with the best path so far.
constexpr int kMaxQueryNodes = 2048;

// Owns Recast's intermediate results; each is freed however the bake ends.
struct RecastStages {
    // Each stays null until its stage is reached, and Recast's free functions accept null.
    rcHeightfield* Solid = nullptr;
    rcCompactHeightfield* Compact = nullptr;
    rcContourSet* Contours = nullptr;
    rcPolyMesh* Polygons = nullptr;
    rcPolyMeshDetail* Detail = nullptr;
    ~RecastStages() {
        rcFreeHeightField(Solid);
        rcFreeCompactHeightfield(Compact);
        rcFreeContourSet(Contours);
        rcFreePolyMesh(Polygons);
        rcFreePolyMeshDetail(Detail);
    }
};

// Returns null so that a failing stage can log and leave in one statement.
std::unique_ptr<NavMesh> Refuse(std::string_view what, std::string_view why) {
    Log::Warning("Navigation of '{}': {}; it has no navigation mesh", what, why);
    return nullptr;
}

// Walkable by the slope of the surface alone, whichever way the triangle is wound.
void MarkWalkable(const NavGeometry& g, float maxSlope, std::vector<unsigned char>& areas) {
    // The least upward share of a unit normal: 45 degrees gives about 0.707, so a 30 degree ramp
    // (0.866) passes and a 60 degree one (0.5) does not.
    const float minUp = std::cos(maxSlope * 3.14159265f / 180.0f);
    areas.assign(g.TriangleCount(), RC_NULL_AREA);
    for (size_t i = 0; i < g.TriangleCount(); ++i) {
        const glm::vec3 a = g.Vertices[static_cast<size_t>(g.Indices[i * 3])];
        const glm::vec3 b = g.Vertices[static_cast<size_t>(g.Indices[i * 3 + 1])];
        const glm::vec3 c = g.Vertices[static_cast<size_t>(g.Indices[i * 3 + 2])];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // The cross product's length is twice the triangle's area; the first test keeps triangles
        // without area from dividing by zero.
        if (length > 1e-12f && std::abs(n.y) / length >= minUp) areas[i] = RC_WALKABLE_AREA;
    }
}

}  // namespace

std::unique_ptr<NavMesh> BakeNavMesh(const NavGeometry& geometry, const NavBakeConfig& config,
                                     std::string_view what) {
    if (geometry.Empty()) return Refuse(what, "no static collider lies on its layers");
    // Written as a negated comparison, the test also refuses NaN for the cell size and the height.
    // A radius or step height of exactly 0 is allowed.
    if (!(config.CellSize > 0.0f) || !(config.AgentHeight > 0.0f) || config.AgentRadius < 0.0f ||
        config.StepHeight < 0.0f)
        return Refuse(what, "the agent sizes and the cell size must be positive");

    rcConfig cfg{};
    cfg.cs = config.CellSize;
    cfg.ch = config.CellSize * 0.5f;
    cfg.walkableSlopeAngle = config.MaxSlope;
    // Rounding goes against the agent, so the mesh never promises more room than there is: height
    // and radius go up, the step goes down. With the defaults, cells are 0.2 wide and 0.1 high,
    // giving 20 cells of height, 4 of climb and 3 of radius (0.5 / 0.2 = 2.5).
    cfg.walkableHeight = static_cast<int>(std::ceil(config.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(config.StepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(config.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells: at 0.2 units a cell, lone regions under 64 cells (2.56 square units) are
    // dropped, and those under 400 (16 square units) are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour takes at most six vertices per polygon and refuses a mesh made with more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const float* verts = &geometry.Vertices.front().x;
    const int vertCount = static_cast<int>(geometry.Vertices.size());
    const int triCount = static_cast<int>(geometry.TriangleCount());
    rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
    // Room above the highest surface for an agent standing on it.
    cfg.bmax[1] += config.AgentHeight;
    // The grid lies on the XZ plane, so its height here is a count of cells along Z, not upwards.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Detour stores vertices as 16-bit cell coordinates.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 0xFFFE || cfg.height > 0xFFFE ||
        (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > 0xFFFE)
        return Refuse(what, "the geometry is too large for its cell size");

    // False turns off Recast's own log and timers; failures are told through Refuse.
    rcContext ctx(false);
    RecastStages s;
    std::vector<unsigned char> areas;
    MarkWalkable(geometry, config.MaxSlope, areas);
    s.Solid = rcAllocHeightfield();
    if (!s.Solid || !rcCreateHeightfield(&ctx, *s.Solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Refuse(what, "the height field could not be made");
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, geometry.Indices.data(), areas.data(), triCount, *s.Solid,
                              cfg.walkableClimb))
        return Refuse(what, "its triangles could not be rasterised");
    // This filter makes low steps walkable while the next two take walkability away, so it runs
    // first; later it could bring back spans they had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.Solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.Solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.Solid);

    s.Compact = rcAllocCompactHeightfield();
    if (!s.Compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.Solid, *s.Compact))
        return Refuse(what, "the compact height field could not be made");
    // Eroding comes before the regions are built, so they cover only ground where an agent's
    // centre may stand. The border is 0 because there is a single tile with no neighbours to join.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.Compact) || !rcBuildDistanceField(&ctx, *s.Compact) ||
        !rcBuildRegions(&ctx, *s.Compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Refuse(what, "its walkable regions could not be made");
    s.Contours = rcAllocContourSet();
    if (!s.Contours ||
        !rcBuildContours(&ctx, *s.Compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.Contours))
        return Refuse(what, "its region outlines could not be traced");
    s.Polygons = rcAllocPolyMesh();
    if (!s.Polygons || !rcBuildPolyMesh(&ctx, *s.Contours, cfg.maxVertsPerPoly, *s.Polygons))
        return Refuse(what, "its polygons could not be made");
    s.Detail = rcAllocPolyMeshDetail();
    if (!s.Detail ||
        !rcBuildPolyMeshDetail(&ctx, *s.Polygons, *s.Compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *s.Detail))
        return Refuse(what, "its surface heights could not be sampled");
    // Recast does not count a mesh without polygons as a failure, so it is checked here.
    if (s.Polygons->npolys == 0) return Refuse(what, "nothing on its layers is walkable");
    // Recast leaves the flags for the caller to fill; with none set, no query would find a
    // polygon.
    for (int i = 0; i < s.Polygons->npolys; ++i)
        s.Polygons->flags[i] = s.Polygons->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = s.Polygons->verts;
    params.vertCount = s.Polygons->nverts;
    params.polys = s.Polygons->polys;
    params.polyAreas = s.Polygons->areas;
    params.polyFlags = s.Polygons->flags;
    params.polyCount = s.Polygons->npolys;
    params.nvp = s.Polygons->nvp;
    params.detailMeshes = s.Detail->meshes;
    params.detailVerts = s.Detail->verts;
    params.detailVertsCount = s.Detail->nverts;
    params.detailTris = s.Detail->tris;
    params.detailTriCount = s.Detail->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = config.AgentHeight;
    params.walkableRadius = config.AgentRadius;
    params.walkableClimb = config.StepHeight;
    rcVcopy(params.bmin, s.Polygons->bmin);
    rcVcopy(params.bmax, s.Polygons->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    // The tile data is a copy, so the Recast stages can be freed when this function returns.
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Refuse(what, "Detour refused its polygons (too many vertices for one tile?)");
    dtNavMesh* mesh = dtAllocNavMesh();
    // With this flag the mesh frees the data once it has loaded it. After a failed init the data
    // is still ours and is freed by hand.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return Refuse(what, "Detour could not load its tile");
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kMaxQueryNodes))) {
        dtFreeNavMeshQuery(query);
        // The mesh owns the tile data by now, so freeing the mesh is enough.
        dtFreeNavMesh(mesh);
        return Refuse(what, "its query could not be made");
    }
    return std::make_unique<NavMesh>(mesh, query);
}

}  // namespace engine
