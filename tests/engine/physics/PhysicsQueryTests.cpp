/*
 * Builds small scenes of colliders and checks what raycasts, shape casts, overlaps and bounds
 * queries report about them, and which pairs of colliders may touch at all. A scene is often
 * queried straight after it is built or changed, with no frame in between, so queries have to see
 * the current shapes and layers; frames are run where bodies must fall or settle. Expected
 * distances follow from the helper's unit boxes, whose faces lie 0.5 from their centre: a box at z
 * = 5 is hit at 4.5. Trigger setting, layer matrix and pair filter live in the one world instance,
 * so tests that change them put them back.
 */
#include "PhysicsTestSupport.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <functional>

using namespace engine;
using namespace engine::test;

namespace {

class PhysicsQueries : public PhysicsTest {};

// Keeps the order and any duplicates of the hits, so comparing with a list of names also checks
// the sorting. A hit without a collider becomes "?" and shows up as a mismatch instead of a null
// dereference.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.GetCollider() ? h.GetCollider()->Name() : "?");
    return out;
}

}  // namespace

TEST_F(PhysicsQueries, RayHitsNearestFirstWithPointNormalDistanceAndBody) {
    StaticBox("Near", {0, 0, 5});
    Rigidbody* far = Box("Far", {0, 0, 10}, 1.0f, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.GetCollider()->Name(), "Near");
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.Point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-5f);
    // A plain static box has no Rigidbody, so the hit gives null here, while the hit on "Far"
    // below gives its body.
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Near", "Far"}));
    const std::vector<RaycastHit> all =
        Physics::RaycastAll({0, 0, 0}, {0, 0, 2});  // direction need not be unit
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].GetRigidbody(), far);
    // Distance is in world units whatever the length of the direction: the far face is at 10 - 0.5
    // = 9.5, where counting in multiples of the length-2 direction would give 4.75.
    EXPECT_NEAR(all[1].Distance, 9.5f, 1e-5f);
    // The near face is at 4.5, so a limit of 4.4 ends the ray 0.1 short of it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(PhysicsQueries, RayFromInsideAColliderDoesNotHitIt) {
    struct Case {
        const char* Name;
        std::function<void(GameObject*)> Make;
    };
    const Case cases[] = {
        {"box", [](GameObject* o) { o->AddComponent<BoxCollider>()->SetSize(glm::vec3(2.0f)); }},
        {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->SetRadius(1.0f); }},
        {"capsule", [](GameObject* o) { o->AddComponent<CapsuleCollider>()->SetRadius(0.8f); }},
        {"convex mesh",
         [](GameObject* o) {
             auto mesh = std::make_shared<CollisionMesh>();
             // Bits 0, 1 and 2 of i choose the sign of x, y and z, so the eight values give the
             // eight corners of a cube of side 2; i = 5 gives (1, -1, 1). No indices are set: the
             // convex shape is made from the points alone.
             for (int i = 0; i < 8; ++i)
                 mesh->Vertices.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
             auto* m = o->AddComponent<MeshCollider>();
             m->SetConvex(true);
             m->SetSharedMesh(mesh);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* shell = GameObject::Create("Shell");
        c.Make(shell);
        GameObject* target = StaticBox("Target", {0, 0, 6});
        RaycastHit hit;
        // Each shell is centred on the origin, so this ray starts inside it and must pass out
        // through its far side without reporting it.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.GetCollider()->Name(), "Target");
        // From outside the same collider is hit on its surface.
        ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.GetCollider()->Name(), "Shell");
        // The side facing the ray is at z = -1 for the box, sphere and mesh, a distance of 4.0,
        // and at z = -0.8 for the capsule, a distance of 4.2. The band from 3.9 to 4.3 holds both.
        EXPECT_LT(hit.Distance, 4.3f);
        EXPECT_GT(hit.Distance, 3.9f);
        EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-4f);
        // The next case puts its shell and target in the same places, so leftovers from this one
        // would be hit as well.
        Object::DestroyImmediate(shell);
        Object::DestroyImmediate(target);
    }
}

TEST_F(PhysicsQueries, TriangleMeshIsHitFromItsFrontOnly) {
    // Two triangles of a floor at y = 0 facing up.
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->Vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The winding decides the front. For 0, 2, 1 the edges from vertex 0 are (10, 0, 10) and (10,
    // 0, 0), whose cross product points to +Y; 0, 3, 2 gives the same. Swapping two indices of a
    // triangle would turn its front downwards and let rays from above through.
    mesh->Indices = {0, 2, 1, 0, 3, 2};
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.Distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-4f);
    // Either triangle is a right answer, since the ray comes down at x = z = 1, on the diagonal
    // the two share. Only the presence of an index can be checked.
    EXPECT_GE(hit.TriangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast({1, -3, 1}, {0, 1, 0}));
    // A body lands on it.
    Rigidbody* box = Box("Box", {0, 2, 0});
    Frame(120);
    // A unit box at rest has its centre half its height above the floor.
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsQueries, MaskAndTriggerRuleFilterQueries) {
    GameObject* zone = StaticBox("Zone", {0, 0, 3});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* wall = StaticBox("Wall", {0, 0, 6});
    wall->SetLayer(8);
    GameObject* ignored = StaticBox("Ignored", {0, 0, 9});
    // DefaultRaycastLayers leaves this layer out, so the box is found only by a mask that includes
    // it.
    ignored->SetLayer(Layers::IgnoreRaycastLayer);
    using Q = QueryTriggerInteraction;
    struct Case {
        uint32_t Mask;
        Q Triggers;
        std::vector<std::string> Expected;
    };
    // UseGlobal follows the world's setting, which is on at this point, while Ignore and Collide
    // override it. In the last case the mask removes "Wall" and the trigger rule removes "Zone",
    // which leaves "Ignored" because its layer is in the mask.
    const Case cases[] = {
        {Layers::DefaultRaycastLayers, Q::UseGlobal, {"Zone", "Wall"}},
        {Layers::DefaultRaycastLayers, Q::Ignore, {"Wall"}},
        {Layers::AllLayers, Q::Collide, {"Zone", "Wall", "Ignored"}},
        {1u << 8, Q::Collide, {"Wall"}},
        {~(1u << 8), Q::Ignore, {"Ignored"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, kInfiniteDistance, c.Mask, c.Triggers)),
                  c.Expected);
    // The call below passes no trigger rule, so switching the world's setting off is enough to
    // drop "Zone" from its result.
    PhysicsWorld::Instance().SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Wall"}));
    PhysicsWorld::Instance().SetQueriesHitTriggers(true);
    // The live layer counts: a layer change is seen by the next query.
    wall->SetLayer(0);
    // "Wall" was the only box on layer 8, so once it has moved to layer 0 this mask matches
    // nothing, with no frame run since the change.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, kInfiniteDistance, 1u << 8)),
              std::vector<std::string>{});
}

TEST_F(PhysicsQueries, RaycastNonAllocKeepsTheNearestThatFit) {
    // Created from far to near, B0 at z = 20 down to B5 at z = 5, so results in creation order
    // would fail. The four nearest are B5, B4, B3 and B2, at 5, 8, 11 and 14.
    for (int i = 0; i < 6; ++i) StaticBox("B" + std::to_string(i), {0, 0, 20.0f - 3.0f * float(i)});
    std::array<RaycastHit, 4> results;
    const int n = Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, results);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(results[0].GetCollider()->Name(), "B5");
    EXPECT_EQ(results[3].GetCollider()->Name(), "B2");
    for (int i = 1; i < n; ++i) EXPECT_LT(results[size_t(i - 1)].Distance, results[size_t(i)].Distance);
    // Faces at 4.5 and 7.5 lie within the range of 8, and the next one, at 10.5, does not, so the
    // two hits just fill the span.
    EXPECT_EQ(
        Physics::RaycastNonAlloc(Ray{{0, 0, 0}, {0, 0, 1}}, std::span<RaycastHit>(results.data(), 2), 8.0f),
        2);
    // The return value counts the hits written, not the room available: only the face at 4.5 is
    // within 6.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, results, 6.0f), 1);
}

TEST_F(PhysicsQueries, CastsReportStartOverlapsAtDistanceZero) {
    StaticBox("Start", {0, 0, 0}, glm::vec3(1.0f));
    StaticBox("Ahead", {0, 0, 5}, glm::vec3(1.0f));
    struct Case {
        const char* Name;
        std::function<std::vector<RaycastHit>()> All;
        std::function<bool(RaycastHit&)> Closest;
    };
    const Case cases[] = {
        {"sphere",
         [] {
             return Physics::SphereCastAll({0, 0, 0.2f}, 0.25f, {0, 0, 1}, 10.0f);
         },
         [](RaycastHit& h) {
             return Physics::SphereCast({0, 0, 0.2f}, 0.25f, {0, 0, 1}, h, 10.0f);
         }},
        {"box",
         [] {
             // glm::quat takes w first, so this is the identity rotation. With half extents of
             // 0.25 the box's front reaches as far ahead as that of the sphere of radius 0.25, and
             // both cases share the same expected distances.
             return Physics::BoxCastAll({0, 0, 0.2f}, glm::vec3(0.25f), {0, 0, 1}, glm::quat(1, 0, 0, 0),
                                        10.0f);
         },
         [](RaycastHit& h) {
             return Physics::BoxCast({0, 0, 0.2f}, glm::vec3(0.25f), {0, 0, 1}, h, glm::quat(1, 0, 0, 0),
                                     10.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<RaycastHit> all = c.All();
        ASSERT_EQ(Names(all), (std::vector<std::string>{"Start", "Ahead"}));
        // An overlap at the start has no surface crossing to report, so it gets fixed values:
        // distance 0, a normal against the cast direction and the cast's own origin, z = 0.2, as
        // the point.
        EXPECT_EQ(all[0].Distance, 0.0f);
        EXPECT_NEAR(all[0].Normal.z, -1.0f, 1e-6f);
        EXPECT_NEAR(all[0].Point.z, 0.2f, 1e-5f);
        // The shape's front (0.2 + 0.25) meets the far box's face at 4.5.
        EXPECT_NEAR(all[1].Distance, 4.5f - 0.45f, 0.02f);
        EXPECT_NEAR(all[1].Normal.z, -1.0f, 1e-3f);
        EXPECT_NEAR(all[1].Point.z, 4.5f, 0.02f);
        RaycastHit hit;
        // The single-hit form differs from the list: it passes over the collider it starts in and
        // returns the first one met on the way.
        ASSERT_TRUE(c.Closest(hit));
        EXPECT_EQ(hit.GetCollider()->Name(), "Ahead");
    }
    std::array<RaycastHit, 1> one;
    // The fixed-size form follows the list instead. The start overlap sorts first at distance 0
    // and takes the only slot.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0.2f}, 0.25f, {0, 0, 1}, one, 10.0f), 1);
    EXPECT_EQ(one[0].GetCollider()->Name(), "Start");
}

// A body the cast starts in with one collider is still swept for its others.
TEST_F(PhysicsQueries, ACastStartingInOneColliderOfABodyStillFindsItsOthers) {
    GameObject* body = GameObject::Create("Body");
    // Without gravity the body stays at the origin through the frame below, so its two parts are
    // still at z = 0 and z = 5 when the cast runs.
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    for (const auto& [name, z] : {std::pair{"Near", 0.0f}, std::pair{"Far", 5.0f}}) {
        GameObject* part = GameObject::Create(name);
        part->GetTransform()->SetParent(body->GetTransform(), false);
        part->GetTransform()->SetLocalPosition({0, 0, z});
        part->AddComponent<BoxCollider>();
    }
    Frame();
    const std::vector<RaycastHit> all = Physics::SphereCastAll({0, 0, 0.2f}, 0.25f, {0, 0, 1}, 10.0f);
    ASSERT_EQ(Names(all), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_EQ(all[0].Distance, 0.0f);
    EXPECT_NEAR(all[1].Distance, 4.5f - 0.45f, 0.02f);
}

TEST_F(PhysicsQueries, OverlapsAndChecks) {
    StaticBox("A", {0, 0, 0});
    StaticBox("B", {3, 0, 0});
    GameObject* t = StaticBox("T", {-3, 0, 0});
    t->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->Name());
        // Sorted so that the checks depend on which colliders are found, not on the order they
        // come in.
        std::sort(out.begin(), out.end());
        return out;
    };
    // The facing sides of A and B are at x = 0.5 and x = 2.5, each 1.0 from the sphere's centre at
    // 1.5. A radius of 1.1 reaches both and 0.9 reaches neither.
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 1.1f)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f)), std::vector<std::string>{});
    // The second argument is half extents: the box spans x = -2.7 to -0.3 and so passes T's face
    // at -2.5 and A's at -0.5. Taken as a full size it would span -2.1 to -0.9 and touch neither.
    EXPECT_EQ(names(Physics::OverlapBox({-1.5f, 0, 0}, {1.2f, 0.1f, 0.1f})),
              (std::vector<std::string>{"A", "T"}));
    EXPECT_EQ(names(Physics::OverlapBox({-1.5f, 0, 0}, {1.2f, 0.1f, 0.1f}, glm::quat(1, 0, 0, 0),
                                        Layers::AllLayers, QueryTriggerInteraction::Ignore)),
              std::vector<std::string>{"A"});
    // Turned 90° the long box no longer reaches either side.
    EXPECT_FALSE(Physics::CheckBox({-1.5f, 0, 0}, {1.2f, 0.1f, 0.1f},
                                   glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))));
    EXPECT_TRUE(Physics::CheckSphere({0, 0.9f, 0}, 0.5f));
    std::array<Collider*, 1> one{};
    // Two colliders are in reach, but the count is capped at the size of the span.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 1.1f, one), 1);
}

// A sphere reaches each kind of collider exactly at its surface: a hair inside the radius it
// overlaps, a hair outside it does not; the cast reports the same at its start.
TEST_F(PhysicsQueries, ASphereOverlapsEachKindOfColliderAtItsSurface) {
    struct Case {
        const char* Name;
        std::function<void(GameObject*)> Make;
        glm::vec3 Surface;  // the nearest surface point to the sphere's centre, which lies above it
    };
    auto hull = [] {
        auto mesh = std::make_shared<CollisionMesh>();
        for (int i = 0; i < 8; ++i)
            mesh->Vertices.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
        return mesh;
    };
    const Case cases[] = {
        {"box",
         [](GameObject* o) { o->AddComponent<BoxCollider>()->SetSize(glm::vec3(2.0f)); },
         {0.3f, 1, 0.2f}},
        {"turned box",
         [](GameObject* o) {
             // Turned 45° about Z the box stands on an edge, so its highest point is half the
             // diagonal of its side, the square root of 2, above the centre.
             o->GetTransform()->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
             o->AddComponent<BoxCollider>()->SetSize(glm::vec3(2.0f));
         },
         {0, std::sqrt(2.0f), 0}},
        {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->SetRadius(1.0f); }, {0, 1, 0}},
        {"capsule", [](GameObject* o) { o->AddComponent<CapsuleCollider>()->SetRadius(0.5f); }, {0, 1, 0}},
        {"capsule's side",
         [](GameObject* o) {
             auto* capsule = o->AddComponent<CapsuleCollider>();
             capsule->SetRadius(0.5f);
             // Direction 0 lays the capsule along X, so its top is one radius up, at 0.5. At
             // height 2 the straight part runs from x = -0.5 to 0.5, which keeps the tested point
             // at 0.4 off the round caps.
             capsule->SetDirection(0);
         },
         {0.4f, 0.5f, 0}},
        {"convex mesh",
         [&](GameObject* o) {
             auto* m = o->AddComponent<MeshCollider>();
             m->SetConvex(true);
             m->SetSharedMesh(hull());
         },
         {0.5f, 1, 0.5f}},
        {"triangle mesh",
         [](GameObject* o) {
             auto mesh = std::make_shared<CollisionMesh>();
             mesh->Vertices = {{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}};
             mesh->Indices = {0, 2, 1, 0, 3, 2};
             o->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
         },
         {0.2f, 1, 0.3f}},
        {"a body's second collider",
         [](GameObject* o) {
             o->AddComponent<Rigidbody>()->SetUseGravity(false);
             // "Low" comes first but lies far out of reach, so the answer has to come from the
             // body's other collider, the box "High" with its top at y = 1.
             GameObject* low = GameObject::Create("Low");
             low->GetTransform()->SetParent(o->GetTransform(), false);
             low->GetTransform()->SetLocalPosition({0, -3, 0});
             low->AddComponent<SphereCollider>();
             GameObject* high = GameObject::Create("High");
             high->GetTransform()->SetParent(o->GetTransform(), false);
             high->AddComponent<BoxCollider>()->SetSize(glm::vec3(2.0f));
         },
         {0, 1, 0}},
    };
    const float radius = 0.75f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* o = GameObject::Create(c.Name);
        c.Make(o);
        Frame();
        for (float offset : {-0.01f, 0.01f}) {
            // Places the sphere's lowest point 0.01 below or above the surface point. For the
            // plain box the centre is at y = 1.74 when inside and 1.76 when outside.
            const glm::vec3 centre = c.Surface + glm::vec3(0, radius + offset, 0);
            const bool inside = offset < 0.0f;
            EXPECT_EQ(Physics::CheckSphere(centre, radius), inside) << "offset " << offset;
            EXPECT_EQ(Physics::OverlapSphere(centre, radius).size(), inside ? 1u : 0u) << "offset " << offset;
            // Cast upwards, away from the collider, so the sweep cannot run into anything new and
            // a hit can only come from the overlap at the start.
            const std::vector<RaycastHit> cast = Physics::SphereCastAll(centre, radius, {0, 1, 0}, 0.1f);
            EXPECT_EQ(cast.size() == 1 && cast[0].Distance == 0.0f, inside) << "offset " << offset;
        }
        Object::DestroyImmediate(o);
    }
}

TEST_F(PhysicsQueries, CapsuleHeightIncludesTheCapsAndResizes) {
    GameObject* o = GameObject::Create("Capsule");
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(2.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // The top is at half the full height. If the caps were added on top of the height it would be
    // at 1 + 0.5 = 1.5.
    EXPECT_NEAR(hit.Point.y, 1.0f, 1e-4f);
    // The changed capsule reaches from 0.5 - 1.5 = -1 to 0.5 + 1.5 = 2. No frame runs before the
    // next ray, so the query itself has to pick up the new shape.
    cap->SetHeight(3.0f);
    cap->SetCenter({0, 0.5f, 0});
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.Point.y, 2.0f, 1e-4f);
    EXPECT_NEAR(cap->GetBounds().Size().y, 3.0f, 1e-4f);
    EXPECT_NEAR(cap->GetBounds().Center.y, 0.5f, 1e-4f);
    // Sideways: the radius.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.Point.x, 0.5f, 1e-4f);
}

TEST_F(PhysicsQueries, BoundsClosestPointAndContains) {
    GameObject* o = StaticBox("Box", {1, 2, 3}, {2, 4, 6});
    // The scale multiplies the collider's size of 2 along X to 4, so the box spans x = -1 to 3.
    // The points at 2.9 and 3.1 below lie on either side of that face.
    o->GetTransform()->SetLocalScale({2, 1, 1});
    auto* box = o->GetComponent<BoxCollider>();
    EXPECT_EQ(box->GetBounds().Center, glm::vec3(1, 2, 3));
    EXPECT_EQ(box->GetBounds().Size(), glm::vec3(4, 4, 6));
    EXPECT_TRUE(box->Contains({2.9f, 2, 3}));
    EXPECT_FALSE(box->Contains({3.1f, 2, 3}));
    // A point inside the box is returned unchanged, not moved to the nearest face.
    EXPECT_EQ(box->ClosestPoint({1, 2, 3.5f}), glm::vec3(1, 2, 3.5f));
    const glm::vec3 p = box->ClosestPoint({10, 2, 3});
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    GameObject* s = GameObject::Create("Ball");
    auto* sphere = s->AddComponent<SphereCollider>();
    const glm::vec3 q = sphere->ClosestPoint({0, 0, 4});
    EXPECT_NEAR(q.z, 0.5f, 1e-5f);
}

TEST_F(PhysicsQueries, BoundsOfATemplateWithoutInstantiatingIt) {
    GameObject* root = GameObject::CreateInert("Template");
    root->GetTransform()->SetPosition({10, 0, 0});
    root->AddComponent<BoxCollider>();
    GameObject* arm = GameObject::CreateInert("Arm");
    arm->GetTransform()->SetParent(root->GetTransform(), false);
    arm->GetTransform()->SetLocalPosition({0, 3, 0});
    arm->AddComponent<SphereCollider>()->SetRadius(1.0f);
    GameObject* sensor = GameObject::CreateInert("Sensor");
    sensor->GetTransform()->SetParent(root->GetTransform(), false);
    auto* trigger = sensor->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize(glm::vec3(20.0f));
    Bounds b;
    ASSERT_TRUE(Physics::CollidersBounds(*root, b));
    // The union of the root's unit box, x = 9.5 to 10.5, and the arm's sphere of radius 1 around
    // (10, 3, 0). The sphere sets both X and Z limits and the top at 4; the box sets the bottom at
    // -0.5.
    EXPECT_EQ(b.Min(), glm::vec3(9.0f, -0.5f, -1.0f));
    EXPECT_EQ(b.Max(), glm::vec3(11.0f, 4.0f, 1.0f));
    // Passing true counts triggers too. The sensor's 20-unit cube shares the root's centre and
    // encloses the other two, so the result is that cube.
    ASSERT_TRUE(Physics::CollidersBounds(*root, b, true));
    EXPECT_EQ(b.Size(), glm::vec3(20.0f));
    // The bounds were worked out without any of the template's colliders entering the physics
    // world.
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0u);
    // An inactive child is left out, so the top drops from the sphere's 4 to the root box's 0.5.
    arm->SetActive(false);
    ASSERT_TRUE(Physics::CollidersBounds(*root, b));
    EXPECT_EQ(b.Max().y, 0.5f);
    Object::DestroyImmediate(root);
}

TEST_F(PhysicsQueries, LayerMatrixPairFilterAndIgnoreCollision) {
    struct Case {
        const char* Name;
        std::function<void(Rigidbody* box, GameObject* ground)> Setup;
        bool Lands;
    };
    const Case cases[] = {
        {"default", [](Rigidbody*, GameObject*) {}, true},
        {"layers apart",
         [](Rigidbody* b, GameObject* g) {
             b->GetGameObject()->SetLayer(8);
             g->SetLayer(9);
             PhysicsWorld::Instance().SetLayerCollision(8, 9, false);
         },
         false},
        {"matrix from the layer table",
         [](Rigidbody* b, GameObject*) {
             b->GetGameObject()->SetLayer(8);
             // The ground stays on layer 0 in this case, so the pair to switch off is 0 and 8.
             LayerCollisionMatrix m;
             m.SetCollides(0, 8, false);
             PhysicsWorld::Instance().SetLayerCollisions(m);
         },
         false},
        {"other layers still collide",
         [](Rigidbody* b, GameObject* g) {
             b->GetGameObject()->SetLayer(8);
             g->SetLayer(10);
             PhysicsWorld::Instance().SetLayerCollision(8, 9, false);
         },
         true},
        {"pair filter",
         [](Rigidbody*, GameObject*) {
             // The filter returns true for pairs that may collide. It looks for the ground on both
             // sides because either collider may be passed first.
             PhysicsWorld::Instance().SetPairFilter([](const Collider& a, const Collider& b) {
                 return a.Name() != "Ground" && b.Name() != "Ground";
             });
         },
         false},
        {"ignore collision",
         [](Rigidbody* b, GameObject* g) {
             Physics::IgnoreCollision(*b->GetGameObject()->GetComponent<BoxCollider>(),
                                      *g->GetComponent<BoxCollider>());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* ground = Ground();
        Rigidbody* box = Box("Box", {0, 2, 0});
        Log(box, "b");
        c.Setup(box, ground);
        Frame(90);
        // A box that landed rests at about 0.5, while one that was let through has fallen below
        // the ground by now. The event count beside it also shows that landing reports the contact
        // just once.
        EXPECT_EQ(box->GetTransform()->Position().y > 0.4f, c.Lands);
        EXPECT_EQ(Count("b.CollisionEnter:Ground"), c.Lands ? 1 : 0);
        Object::DestroyImmediate(ground);
        Object::DestroyImmediate(box->GetGameObject());
        // These rules outlive the objects of a case. If the pair filter stayed in place, the
        // "ignore collision" case would pass even if ignoring did nothing.
        PhysicsWorld::Instance().SetLayerCollisions(LayerCollisionMatrix{});
        PhysicsWorld::Instance().SetPairFilter(nullptr);
        T.clear();
    }
}

TEST_F(PhysicsQueries, ChangingTheRulesWhileTouchingEndsOrStartsTheContact) {
    GameObject* ground = Ground();
    // Starts at its resting height, so the two colliders are already touching when the rule
    // changes. The drop below zero afterwards shows that an existing contact is let go, not only
    // new ones prevented.
    Rigidbody* box = Box("Box", {0, 0.5f, 0});
    Frame(10);
    auto* a = box->GetGameObject()->GetComponent<BoxCollider>();
    auto* b = ground->GetComponent<BoxCollider>();
    Physics::IgnoreCollision(*a, *b);
    // Asked with the colliders swapped: an ignored pair has no order.
    EXPECT_TRUE(PhysicsWorld::Instance().IsIgnoringCollision(*b, *a));
    Frame(30);
    EXPECT_LT(box->GetTransform()->Position().y, 0.0f);
    Physics::IgnoreCollision(*a, *b, false);
    EXPECT_FALSE(PhysicsWorld::Instance().IsIgnoringCollision(*a, *b));
    // The entry ends with the collider.
    Physics::IgnoreCollision(*a, *b);
    Object::DestroyImmediate(a);
    // A new collider on the same object does not inherit the ignored pair, so the rule belongs to
    // the collider and not to its GameObject.
    EXPECT_FALSE(
        PhysicsWorld::Instance().IsIgnoringCollision(*box->GetGameObject()->AddComponent<BoxCollider>(), *b));
}
