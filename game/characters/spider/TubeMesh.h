#pragma once
/// The procedural tube drawn around a tentacle's bone points: one ring per bone, a quad of two
/// triangles between neighbouring rings, exactly equal points shared. Rebuilding keeps its own
/// arrays and the mesh's, so a tube of the same size allocates nothing after its first build.
#include "engine/content/AnimationCurve.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace game {

class TubeMesh {
public:
    /// Rewrites `mesh`: the triangles emptied first, then the vertices, then the triangles, then
    /// normals; `radiusCurve` scales `radius` from the first bone (0) to the last (1). Fewer than
    /// two bones or no segment leave an empty mesh.
    void Build(const std::vector<glm::vec3>& bones, int segments, float radius,
               const engine::AnimationCurve& radiusCurve, engine::Mesh& mesh);

private:
    /// The index of a vertex exactly equal to `p`, appended when there is none yet.
    int32_t IndexOf(glm::vec3 p);
    void PrepareTable(size_t maxVertices);
    void PrepareTurns(int segments);

    std::vector<glm::vec3> _ringPoints;
    std::vector<glm::vec3> _vertices;
    std::vector<int32_t> _triangles;
    // Open addressing over the exact bits of each position; -1 marks a free slot.
    std::vector<int32_t> _slots;
    size_t _slotMask = 0;
    // cos and sin of k * 360 / segments degrees, for the segment count last used.
    std::vector<float> _cos, _sin;
    int _turnsFor = -1;
};

}  // namespace game
