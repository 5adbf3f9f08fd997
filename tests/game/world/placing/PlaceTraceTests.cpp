// The placing tool's geometry on its own: the trace, the ribbon along it, the free-box test and
// the search for a free place, against colliders in an empty scene.
#include "game/GameTestSupport.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/GameObject.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/PlaceTrace.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

using namespace engine;
using namespace game;

namespace {

constexpr uint32_t kAll = 0xFFFFFFFFu;

class PlaceTraceTest : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
    }
    static GameObject* Block(const char* name, glm::vec3 center, glm::vec3 size) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(center);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    // A placeable 1 m box whose pivot is its bottom face, far from everything else.
    static ObjectPlaceHelper* Placeable() {
        GameObject* root = GameObject::Create("Placeable");
        root->GetTransform()->SetPosition({100.0f, 0.0f, 100.0f});
        GameObject* shape = GameObject::Create("Shape");
        shape->GetTransform()->SetParent(root->GetTransform(), false);
        shape->GetTransform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        shape->AddComponent<BoxCollider>();
        return root->AddComponent<ObjectPlaceHelper>();
    }
    static float Degrees(glm::vec3 a, glm::vec3 b) {
        return glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    }
};

// Without a hit the trace has exactly MaxPoints points, each step as long as the first, each
// turned 10 degrees further down until it points straight down; with a hit it ends at the hit
// point and answers the hit object.
TEST_F(PlaceTraceTest, TheTraceBendsDownUntilItHitsOrRunsOutOfPoints) {
    PlaceTraceSettings settings;
    settings.HitMask = kAll;
    std::vector<glm::vec3> points;
    const glm::vec3 start{0.0f, 50.0f, 0.0f};
    const glm::vec3 firstStep = PlaceTrace::TurnUp({0.0f, 0.0f, 1.0f}, 20.0f);
    EXPECT_NEAR(Degrees(firstStep, {0, 0, 1}), 20.0f, 1e-3f);
    EXPECT_GT(firstStep.y, 0.0f);
    EXPECT_EQ(PlaceTrace::Generate(start, firstStep, settings, points), nullptr);
    ASSERT_EQ(points.size(), 200u);
    EXPECT_EQ(points[0], start);
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 step = points[i] - points[i - 1];
        EXPECT_NEAR(glm::length(step), 1.0f, 1e-4f) << i;
        // Elevation: 20, 10, 0, -10, ... down to -90 and no further.
        const float elevation = glm::degrees(std::asin(std::clamp(step.y / glm::length(step), -1.0f, 1.0f)));
        EXPECT_NEAR(elevation, std::max(20.0f - 10.0f * static_cast<float>(i - 1), -90.0f), 0.05f) << i;
    }

    // A wall across the path: the trace stops on its face.
    GameObject* wall = Block("Wall", {0.0f, 50.0f, 3.5f}, {10.0f, 10.0f, 1.0f});
    Physics::SyncTransforms();
    EXPECT_EQ(PlaceTrace::Generate(start, firstStep, settings, points), wall);
    ASSERT_LT(points.size(), 200u);
    EXPECT_NEAR(points.back().z, 3.0f, 1e-4f);
    // The storage is reused: an earlier, longer trace left the capacity.
    EXPECT_GE(points.capacity(), 200u);
    // Only the masked layers stop it.
    settings.HitMask = kAll & ~(1u << wall->Layer());
    EXPECT_EQ(PlaceTrace::Generate(start, firstStep, settings, points), nullptr);
    EXPECT_EQ(points.size(), 200u);
}

// N points make N-1 quads: 4(N-1) vertices, 6(N-1) indices, each end of a segment at +-side x
// width from its point (in the space's local frame), the texture rows stepping by the segment
// length, and the triangles (a, b, d) and (a, d, c) facing up for a trace seen from above.
TEST_F(PlaceTraceTest, TheRibbonHasOneQuadPerSegment) {
    GameObject* space = GameObject::Create("Tool");
    space->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    PlaceTraceSettings settings;
    settings.SegmentLength = 0.5f;
    settings.SegmentWidth = 0.1f;
    const glm::vec3 side{2.0f, 0.0f, 0.0f};  // not normalised: it scales the width
    Mesh mesh;
    for (const size_t n : {size_t(1), size_t(2), size_t(7), size_t(200)}) {
        SCOPED_TRACE(n);
        std::vector<glm::vec3> points;
        for (size_t i = 0; i < n; ++i) points.push_back({1.0f, 2.0f, 3.0f + 0.5f * static_cast<float>(i)});
        PlaceTrace::BuildRibbon(points, side, *space->GetTransform(), settings, mesh);
        ASSERT_EQ(mesh.vertices.size(), 4 * (n - 1));
        ASSERT_EQ(mesh.triangles.size(), 6 * (n - 1));
        ASSERT_EQ(mesh.uv.size(), 4 * (n - 1));
        EXPECT_TRUE(mesh.IsValid());
        for (size_t i = 0; i + 1 < n; ++i) {
            const size_t v = 4 * i;
            const glm::vec3 p(0.0f, 0.0f, 0.5f * static_cast<float>(i));  // local to the tool
            const glm::vec3 q = p + glm::vec3(0.0f, 0.0f, 0.5f);
            EXPECT_EQ(mesh.vertices[v], p + glm::vec3(0.2f, 0, 0));
            EXPECT_EQ(mesh.vertices[v + 1], p - glm::vec3(0.2f, 0, 0));
            EXPECT_EQ(mesh.vertices[v + 2], q + glm::vec3(0.2f, 0, 0));
            EXPECT_EQ(mesh.vertices[v + 3], q - glm::vec3(0.2f, 0, 0));
            const float t = 0.5f * static_cast<float>(i);
            EXPECT_EQ(mesh.uv[v], glm::vec2(0, t));
            EXPECT_EQ(mesh.uv[v + 3], glm::vec2(1, t + 0.5f));
            const int a = static_cast<int>(v);
            const std::vector<int32_t> quad(mesh.triangles.begin() + 6 * i,
                                            mesh.triangles.begin() + 6 * i + 6);
            EXPECT_EQ(quad, (std::vector<int32_t>{a, a + 1, a + 3, a, a + 3, a + 2}));
        }
        if (n > 1) {
            EXPECT_EQ(mesh.normals.front(), glm::vec3(0, 1, 0));
        }
    }
}

// The free-box test: a box of the bounds' size standing on the point, turned as given, that
// touches no collider of the mask; the object's own layer stays out of the mask in use.
TEST_F(PlaceTraceTest, APositionIsClearWhenTheStandingBoxTouchesNothing) {
    Block("Post", {2.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});  // x from 1.5 to 2.5
    Physics::SyncTransforms();
    const Bounds box({0, 0, 0}, {1.0f, 1.0f, 1.0f});
    const glm::quat none(1, 0, 0, 0);
    EXPECT_TRUE(PlaceTrace::IsPosClear(box, {0.9f, 0.0f, 0.0f}, none, kAll));
    EXPECT_FALSE(PlaceTrace::IsPosClear(box, {1.1f, 0.0f, 0.0f}, none, kAll));
    // Standing on the point: the box reaches from it up, so a point 2.1 m up clears the post.
    EXPECT_TRUE(PlaceTrace::IsPosClear(box, {2.0f, 2.1f, 0.0f}, none, kAll));
    EXPECT_FALSE(PlaceTrace::IsPosClear(box, {2.0f, 1.9f, 0.0f}, none, kAll));
    // Turned 45 degrees its corner reaches 0.707 m out.
    const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    EXPECT_FALSE(PlaceTrace::IsPosClear(box, {0.9f, 0.0f, 0.0f}, turned, kAll));
    EXPECT_TRUE(PlaceTrace::IsPosClear(box, {1.1f, 0.0f, 0.0f}, none, 0u)) << "nothing in the mask";
}

// The place search walks the trace back from its end to the first clear point, then halves ten
// times towards its uncleared neighbour: the answer is clear and less than a 1024th of that
// segment away from where the box would touch.
TEST_F(PlaceTraceTest, ThePlaceSearchBisectsTowardsTheTracesEnd) {
    Block("Wall", {5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});  // x from 4 to 6, up to 2 m
    Physics::SyncTransforms();
    ObjectPlaceHelper* object = Placeable();
    const glm::quat none(1, 0, 0, 0);
    const Bounds size = object->Bounds();
    ASSERT_EQ(size.Extents, glm::vec3(0.5f));
    struct Case {
        const char* Name;
        std::vector<glm::vec3> Points;
        std::optional<glm::vec3> Exactly;  // when the answer is a trace point or none
        float TouchX;                      // otherwise: the box would touch at this x
        float Segment;                     // the length of the segment it was bisected in
    };
    const Case cases[] = {
        {"the end is clear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, glm::vec3(2, 0, 0), 0, 0},
        {"only the start is clear", {{0, 0, 0}, {4, 0, 0}, {5, 0, 0}}, std::nullopt, 3.5f, 4.0f},
        {"the end inside the wall",
         {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4.5f, 0, 0}},
         std::nullopt,
         3.5f,
         1.5f},
        {"no point is clear", {{4.2f, 0, 0}, {5, 0, 0}}, std::nullopt, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto place = PlaceTrace::FindObjectPlace(*object, c.Points, kAll);
        if (c.TouchX < 0.0f) {
            EXPECT_FALSE(place.has_value());
            continue;
        }
        ASSERT_TRUE(place.has_value());
        if (c.Exactly) {
            EXPECT_EQ(*place, *c.Exactly);
            continue;
        }
        EXPECT_TRUE(PlaceTrace::IsPosClear(size, *place, none, kAll));
        EXPECT_LE(place->x, c.TouchX);
        // The last halving step of the segment the search worked in, plus the contact tolerance.
        EXPECT_GT(place->x, c.TouchX - c.Segment / 1024.0f - 0.002f);
    }
}

}  // namespace
