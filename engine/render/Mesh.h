#pragma once
/// Geometry in the game's space: vertices, triangles (three indices each, clockwise seen from the
/// front, as the game's left-handed space has it), optional normals, uv and colours. Built at run
/// time or taken from the shared primitive shapes. The drawing back ends upload a mesh again when
/// its Version changes.
#include "engine/physics/Bounds.h"
#include "engine/reflect/Enum.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };
ENGINE_ENUM_NAMES(PrimitiveType, {{PrimitiveType::None, "None"},
                                  {PrimitiveType::Box, "Box"},
                                  {PrimitiveType::Sphere, "Sphere"},
                                  {PrimitiveType::Capsule, "Capsule"},
                                  {PrimitiveType::Cylinder, "Cylinder"},
                                  {PrimitiveType::Plane, "Plane"},
                                  {PrimitiveType::Quad, "Quad"}});

/// How finely a round primitive is cut: full near, fewer slices as it covers fewer pixels. Flat
/// shapes are the same at every detail.
enum class PrimitiveDetail { Full, Low, Tiny, Dot };

class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> triangles;
    std::vector<glm::vec3> normals;  ///< empty or one per vertex
    std::vector<glm::vec2> uv;       ///< empty or one per vertex
    std::vector<glm::vec4> colors;   ///< empty or one per vertex (white when empty)

    /// Call after changing the arrays so that the back ends upload them again.
    void MarkChanged() { ++_version; }
    uint64_t Version() const { return _version; }

    /// Empties every array.
    void Clear();
    /// Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    Bounds GetBounds() const;
    /// True when the arrays agree: per-vertex arrays match the vertex count, indices are in range
    /// and complete triangles.
    bool IsValid() const;

    /// The shared unit-sized primitive (box 1 m, sphere diameter 1, capsule 2 m tall, cylinder 2 m
    /// tall, plane 10 m facing up, quad 1 m facing -Z); null for None. The coarser round shapes
    /// have fewer slices, for objects that cover few pixels.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type,
                                                 PrimitiveDetail detail = PrimitiveDetail::Full);

private:
    uint64_t _version = 1;
};

}  // namespace engine
