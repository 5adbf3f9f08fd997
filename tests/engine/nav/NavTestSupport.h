#pragma once
// Navigation scenes for tests: the physics fixture with the layer names "Default" (0), "Ground" (6)
// and "Player" (8), a 30 × 30 ground on "Ground" whose top is at y = 0, walls, settings that bake
// what was built so far, and walkers (a dynamic capsule body with a NavAgent).
#include "../physics/PhysicsTestSupport.h"

#include "engine/content/LayerMask.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSettings.h"
#include "engine/nav/NavMesh.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace engine::test {

class NavTest : public PhysicsTest {
protected:
    static constexpr int kGround = 6;
    static constexpr int kPlayer = 8;

    void SetUp() override {
        LayerMask::SetLayerNames({"Default", "", "", "", "", "", "Ground", "", "Player"});
        PhysicsTest::SetUp();
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        LayerMask::SetLayerNames({});
    }

    GameObject* NavGround(float size = 30.0f) {
        GameObject* g = StaticBox("Ground", {0.0f, -0.5f, 0.0f}, {size, 1.0f, size});
        g->SetLayer(kGround);
        return g;
    }
    // A wall along X, 3 high, standing on the ground.
    GameObject* Wall(glm::vec3 center, float length, float thickness = 0.5f) {
        return StaticBox("Wall", {center.x, 1.5f, center.z}, {length, 3.0f, thickness});
    }
    // Settings on their own object, baked now from what the scene holds.
    NavigationSettings* BakeNav() {
        NavigationSettings* nav = GameObject::Create("Navigation")->AddComponent<NavigationSettings>();
        nav->Bake();
        return nav;
    }
    // A walker standing at `position`; it joins the crowd when it starts, in the next frame.
    NavAgent* Walker(const std::string& name, glm::vec3 position, float speed = 4.0f, float radius = 0.4f) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(position);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetMass(80.0f);
        body->SetFreezeRotation(true);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(radius);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        auto* agent = o->AddComponent<NavAgent>();
        agent->Radius = radius;
        agent->Speed = speed;
        return agent;
    }
    static glm::vec3 PositionOf(const Component* c) { return c->GetTransform()->Position(); }
    static float Horizontal(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    static float HorizontalSpeed(const Rigidbody* body) {
        const glm::vec3 v = body->Velocity();
        return std::hypot(v.x, v.z);
    }
};

}  // namespace engine::test
