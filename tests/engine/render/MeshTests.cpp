/*
 * Checks the built-in shapes and the rules a mesh's arrays have to keep. The parameterised test
 * builds each listed shape at a given detail and tests its arrays, its bounds and then the winding
 * of every triangle. The second test starts from one hand-made triangle, recalculates its normals
 * and then breaks one array at a time to see the mesh become invalid.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Size is the expected full extent of the bounds on each axis, not half of it. A zero in y or z
// also tells the test that the shape is flat.
struct PrimitiveCase {
    PrimitiveType Type;
    glm::vec3 Size;
    PrimitiveDetail Detail = PrimitiveDetail::Full;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Every triangle faces outward (front faces wind clockwise seen from outside), the arrays agree,
// and the shape has the size content expects.
TEST_P(Primitives, AreCompleteOutwardFacingAndSized) {
    const auto mesh = Mesh::Primitive(GetParam().Type, GetParam().Detail);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
    const Bounds b = mesh->GetBounds();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.Size()[axis], GetParam().Size[axis], 1e-4f) << axis;
    // The shape has to be centred on the origin, because the winding check below takes the
    // direction from the origin as outward.
    EXPECT_NEAR(glm::length(b.Center), 0.0f, 1e-4f);
    // The Plane (y is 0) and the Quad (z is 0) lie in a plane through the origin, so a triangle's
    // middle is at right angles to its face and the dot product would be 0. Their stored normals
    // are used instead.
    const bool flat = GetParam().Size.y == 0.0f || GetParam().Size.z == 0.0f;
    for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
        const glm::vec3 a = mesh->vertices[static_cast<size_t>(mesh->triangles[i])];
        const glm::vec3 bb = mesh->vertices[static_cast<size_t>(mesh->triangles[i + 1])];
        const glm::vec3 c = mesh->vertices[static_cast<size_t>(mesh->triangles[i + 2])];
        // For (0,0,0), (0,1,0), (1,1,0) this gives (0, 0, -1), the side from which the corners run
        // clockwise.
        const glm::vec3 face = glm::cross(bb - a, c - a);
        // A triangle without area has a zero cross product and so no facing to test.
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        // For a convex shape around the origin, the middle of a surface triangle points away from
        // the inside, so it serves as the outward direction without relying on the stored normals.
        const glm::vec3 outward =
            flat ? mesh->normals[static_cast<size_t>(mesh->triangles[i])] : (a + bb + c) / 3.0f;
        EXPECT_GT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
}

// The lower details repeat the sizes of the full ones: fewer triangles must not shrink a shape by
// more than the 1e-4 tolerance.
INSTANTIATE_TEST_SUITE_P(Shapes, Primitives,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Box, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}, PrimitiveDetail::Low},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}, PrimitiveDetail::Low},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}, PrimitiveDetail::Low},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}, PrimitiveDetail::Tiny},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}, PrimitiveDetail::Tiny},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}, PrimitiveDetail::Tiny},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}, PrimitiveDetail::Dot},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}, PrimitiveDetail::Dot},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}, PrimitiveDetail::Dot}));

TEST(Mesh, RecalculatedNormalsFollowTheWindingAndBadArraysAreInvalid) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    m.triangles = {0, 1, 2};  // clockwise seen from -Z: faces -Z
    const uint64_t before = m.Version();
    m.RecalculateNormals();
    EXPECT_GT(m.Version(), before);
    for (const glm::vec3& n : m.normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
    // The uv array is still empty here, so an empty one is accepted; the last validity check shows
    // that one of the wrong length is not.
    EXPECT_TRUE(m.IsValid());
    // Three vertices allow the indices 0 to 2, so 3 is out of range.
    m.triangles = {0, 1, 3};
    EXPECT_FALSE(m.IsValid());
    // Two indices do not make a whole triangle.
    m.triangles = {0, 1};
    EXPECT_FALSE(m.IsValid());
    // The indices are put right again, so that only the single uv for three vertices is at fault.
    m.triangles = {0, 1, 2};
    m.uv = {{0, 0}};
    EXPECT_FALSE(m.IsValid());
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::None), nullptr);
}

}  // namespace
