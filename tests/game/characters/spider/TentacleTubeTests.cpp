// The tube drawn around a tentacle's bones: a ring of points per bone, two triangles per quad
// between rings, equal points shared; the mesh is rebuilt in place and left alone while the tip is
// nearly at the hip. Bending lays the bones on an arc that bulges by 15 % of the span.
#include "SpiderTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class TentacleTube : public SpiderTest {
protected:
    Foot* Leg(const AnimationCurve& curve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f)) {
        GameObject* leg = GameObject::Create("Leg");
        leg->AddComponent<MeshFilter>();
        Foot* foot = leg->AddComponent<Foot>();
        foot->tubeRadiusCurve = curve;
        foot->Prepare();
        return foot;
    }
    static const Mesh& MeshOf(const Tentacle& leg) { return *leg.GetComponent<MeshFilter>()->SharedMesh(); }
};

float DistanceToSegmentLine(glm::vec3 p, glm::vec3 a, glm::vec3 axis) {
    return glm::length(glm::cross(p - a, glm::normalize(axis)));
}

}  // namespace

// The counts of the defaults (5 bones, 8 segments, radius 1, curve 1), a curve that is 0 at the
// hip (the first ring is one point, shared by its eight quads), a bent leg, and a leg hanging
// straight down, whose rings must not collapse: every case keeps 64 triangles over valid indices,
// every ring point at the curve's radius from its bone, and unit normals.
TEST_F(TentacleTube, RingsOfPointsAroundEveryBoneJoinedByTwoTrianglesPerQuad) {
    struct Case {
        const char* Name;
        AnimationCurve Curve;
        glm::vec3 Tip;  // local; none bends the straight tube of Prepare
        size_t Vertices;
    };
    const Case cases[] = {
        {"straight defaults", AnimationCurve::Constant(0.0f, 1.0f, 1.0f), glm::vec3(0.0f), 40},
        {"hip radius 0", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), glm::vec3(0.0f), 33},
        {"bent along forward", AnimationCurve::Constant(0.0f, 1.0f, 0.5f), {0.0f, 0.0f, 3.0f}, 40},
        {"hanging straight down", AnimationCurve::Constant(0.0f, 1.0f, 0.25f), {0.0f, -2.0f, 0.0f}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Foot* leg = Leg(c.Curve);
        if (c.Tip != glm::vec3(0.0f)) {
            if (c.Tip.y < 0.0f) {
                // Straight down: no bulge, every bone on the vertical line.
                for (size_t i = 0; i < leg->bones.size(); ++i)
                    leg->bones[i] = c.Tip * (static_cast<float>(i) / 4.0f);
                leg->UpdatePoints();
            } else {
                leg->BendTowards(c.Tip);
            }
        }
        const Mesh& mesh = MeshOf(*leg);
        EXPECT_EQ(mesh.vertices.size(), c.Vertices);
        EXPECT_EQ(mesh.triangles.size(), 64u * 3u);
        EXPECT_TRUE(mesh.IsValid());
        std::set<std::tuple<float, float, float>> distinct;
        for (const glm::vec3& v : mesh.vertices) distinct.insert({v.x, v.y, v.z});
        EXPECT_EQ(distinct.size(), mesh.vertices.size()) << "no point is written twice";
        for (const glm::vec3& n : mesh.normals) {
            ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        }
        // Every vertex is on a ring: at the radius from one bone, where up (forward for a
        // vertical axis) turned about that bone's axis goes, so its share along the axis is the
        // start vector's.
        const auto& b = leg->bones;
        for (const glm::vec3& v : mesh.vertices) {
            bool onARing = false;
            for (size_t j = 0; j < b.size() && !onARing; ++j) {
                const glm::vec3 axis = glm::normalize(j == 0              ? b[1] - b[0]
                                                      : j == b.size() - 1 ? b[j] - b[j - 1]
                                                                          : b[j + 1] - b[j - 1]);
                const bool vertical = std::abs(std::abs(axis.y) - 1.0f) < 1e-6f;
                const glm::vec3 start = vertical ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
                const float radius = c.Curve.Evaluate(static_cast<float>(j) / 4.0f);
                onARing = std::abs(glm::distance(v, b[j]) - radius) < 1e-4f &&
                          std::abs(glm::dot(v - b[j], axis) - radius * glm::dot(start, axis)) < 1e-4f;
            }
            EXPECT_TRUE(onARing) << v.x << " " << v.y << " " << v.z;
        }
        if (c.Tip.y < 0.0f) {
            for (const glm::vec3& v : mesh.vertices)
                EXPECT_NEAR(DistanceToSegmentLine(v, b[0], b[4] - b[0]), 0.25f, 1e-4f) << "a full tube";
        }
    }
}

// The straight tube lies along local right; its first ring starts at up and turns as the engine
// turns (positive about +X carries up towards forward). The first quad is (p0, p1, p3), (p0, p3, p2).
TEST_F(TentacleTube, TheFirstQuadRunsFromUpTurningTowardsForward) {
    Foot* leg = Leg();
    const Mesh& mesh = MeshOf(*leg);
    ASSERT_GE(mesh.triangles.size(), 6u);
    const auto at = [&](size_t corner) { return mesh.vertices[static_cast<size_t>(mesh.triangles[corner])]; };
    const float h = std::sqrt(0.5f);
    const glm::vec3 p0{0.0f, 1.0f, 0.0f}, p1{0.0f, h, h}, p2{0.25f, 1.0f, 0.0f}, p3{0.25f, h, h};
    const glm::vec3 expected[6] = {p0, p1, p3, p0, p3, p2};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(glm::distance(at(i), expected[i]), 0.0f, 1e-5f) << "corner " << i;
    }
}

// Rebuilding rewrites the filter's own mesh in its own arrays (a new version for the back ends);
// a tip within 0.1 of the hip keeps the last mesh as it was.
TEST_F(TentacleTube, RebuildsInPlaceAndKeepsTheLastMeshWhenTheTipIsAtTheHip) {
    Foot* leg = Leg();
    leg->BendTowards({2.0f, 0.0f, 1.0f});
    Mesh* mesh = leg->GetComponent<MeshFilter>()->GetMesh();
    const glm::vec3* storage = mesh->vertices.data();
    const uint64_t version = mesh->Version();
    leg->BendTowards({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(leg->GetComponent<MeshFilter>()->GetMesh(), mesh);
    EXPECT_EQ(mesh->vertices.data(), storage);
    EXPECT_GT(mesh->Version(), version);
    const std::vector<glm::vec3> before = mesh->vertices;
    const uint64_t bent = mesh->Version();

    leg->BendTowards({0.05f, 0.05f, 0.0f});
    EXPECT_EQ(mesh->vertices, before);
    EXPECT_EQ(mesh->Version(), bent);
    leg->BendTowards({0.2f, 0.0f, 0.0f});
    EXPECT_NE(mesh->vertices, before) << "0.2 away is drawn again";
}

// Over a 4-unit span the middle bone rises 0.6 above the chord whatever the direction of the
// span; the first bone stays at the hip and the last reaches the tip.
TEST_F(TentacleTube, BendingBulgesTheMiddleBoneBy15PercentOfTheSpan) {
    const glm::vec3 tips[] = {
        {4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -4.0f}, {0.0f, -4.0f, 0.0f}, {2.4f, 0.0f, 3.2f}};
    for (const glm::vec3& tip : tips) {
        SCOPED_TRACE(testing::Message() << tip.x << " " << tip.y << " " << tip.z);
        Foot* leg = Leg();
        leg->BendTowards(tip);
        ASSERT_EQ(leg->bones.size(), 5u);
        EXPECT_EQ(leg->bones[0], glm::vec3(0.0f));
        EXPECT_NEAR(glm::distance(leg->bones[4], tip), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(leg->bones[2], tip * 0.5f + glm::vec3(0.0f, 0.6f, 0.0f)), 0.0f, 1e-5f);
        const float quarter = 4.0f * 0.15f * std::sin(3.14159265f / 4.0f);
        EXPECT_NEAR(glm::distance(leg->bones[1], tip * 0.25f + glm::vec3(0.0f, quarter, 0.0f)), 0.0f, 1e-5f);
    }
}

// A leg without a MeshFilter still bends and says once that it is not drawn.
TEST_F(TentacleTube, ALegWithoutAMeshFilterBendsAndSaysSoOnce) {
    LogCapture capture;
    GameObject* bare = GameObject::Create("Bare");
    Foot* leg = bare->AddComponent<Foot>();
    leg->Prepare();
    leg->BendTowards({3.0f, 0.0f, 0.0f});
    leg->BendTowards({0.0f, 0.0f, 3.0f});
    EXPECT_NEAR(glm::distance(leg->bones.back(), glm::vec3(0.0f, 0.0f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}
