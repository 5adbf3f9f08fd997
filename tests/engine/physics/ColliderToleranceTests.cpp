// The inside test with a tolerance: how water volumes decide that a point just above their
// surface still counts as inside.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::test;

class ColliderTolerance : public PhysicsTest {};

TEST_F(ColliderTolerance, APointWithinTheToleranceOutsideCountsAsInside) {
    GameObject* box = StaticBox("Water", {0, 2, 0}, {10, 4, 10});  // top face at y = 4
    auto* collider = box->GetComponent<BoxCollider>();
    struct Case {
        glm::vec3 Point;
        bool Inside;
    };
    const Case cases[] = {
        {{0, 2, 0}, true},                              // deep inside
        {{0, 4, 0}, true},                              // on the surface
        {{0, 4.09f, 0}, true},                          // just above, within 0.1
        {{0, 4.11f, 0}, false}, {{5.05f, 2, 0}, true},  // beside a side face
        {{5.2f, 2, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collider->Contains(c.Point, 0.1f), c.Inside) << c.Point.x << " " << c.Point.y;
        EXPECT_EQ(collider->Contains(c.Point, 0.0f), c.Point.y <= 4.0f && c.Point.x <= 5.0f);
    }
}

TEST_F(ColliderTolerance, ScaleCountsInWorldUnits) {
    GameObject* box = StaticBox("Water", {0, 0, 0});
    box->GetTransform()->SetLocalScale({4, 4, 4});  // 4 × 4 × 4, top at y = 2
    auto* collider = box->GetComponent<BoxCollider>();
    EXPECT_TRUE(collider->Contains({0, 2.09f, 0}, 0.1f));
    EXPECT_FALSE(collider->Contains({0, 2.2f, 0}, 0.1f));
}

TEST_F(ColliderTolerance, ATriangleMeshHasNoInside) {
    GameObject* o = GameObject::Create("Mesh");
    auto* mesh = o->AddComponent<MeshCollider>();
    auto data = std::make_shared<CollisionMesh>();
    data->Vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    data->Indices = {0, 1, 2};
    mesh->SetSharedMesh(data);
    EXPECT_FALSE(mesh->Contains({0, 0, 0}, 1.0f));
}
