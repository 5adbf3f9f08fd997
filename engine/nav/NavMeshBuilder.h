#pragma once
/// Baking a navigation mesh from world-space triangles with Recast: one Detour tile over their
/// bounds, nothing cached.
#include "engine/nav/NavMesh.h"

#include <memory>
#include <string_view>

namespace engine {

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
