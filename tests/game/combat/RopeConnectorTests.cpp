// The rope connector through the sandbox pipeline: aiming marks a candidate body under the
// camera's centre, a release marks it, a second mark ties both bodies with a spring rope that
// pulls them together; candidates clear on bodies without collector and stay on the sky; every
// release spends a use; a rope and its joint go when a tied body goes.
#include "WeaponTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/combat/ropeconnector/PhysicConnectorComponents.h"
#include "game/combat/ropeconnector/PhysicConnectorWeapon.h"
#include "game/combat/weapons/WeaponData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class RopeConnector : public WeaponModeTest {
protected:
    void HoldTool(int uses = 10) {
        Write("RopeLine.json", R"({"name": "RopeLine", "components": [{"$type": "LineRenderer"},
            {"$type": "PhysicConnector", "LineRenderer": {"$obj": "self", "$comp": "LineRenderer"}}], "id": "self"})");
        Write("Preview.json", R"({"name": "Preview", "components": [{"$type": "LineRenderer"},
            {"$type": "PhysicConnectorDrawer", "LineRenderer": {"$obj": "self", "$comp": "LineRenderer"}}], "id": "self"})");
        WriteWeapon("Rope", nullptr, R"("HasAmmo": true, "AmmoCount": )" + std::to_string(uses),
                    R"({"$type": "PhysicConnectorWeapon", "RaycastMask": -1,
                        "PhysicConnectorPrefab": {"$template": "RopeLine"}, "DrawerPrefab": {"$template": "Preview"}})");
        SetStartWeapons({"Rope"});
        BootAndSpawn();
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({100.0f, 2.0f, 100.0f});
    }
    Rigidbody* Crate(const std::string& name, glm::vec3 position, bool collector = true) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(position);
        o->AddComponent<BoxCollider>();
        Rigidbody* body = o->AddComponent<Rigidbody>();
        body->SetMass(10.0f);
        if (collector) o->AddComponent<CollisionCollector>();
        EcsFactory::RegisterInEcs(o, World());
        return body;
    }
    // Turns the camera to look at the point.
    void LookAt(glm::vec3 point) { MainCamera->LookAt(point); }
    void LookAtSky() { MainCamera->SetRotation(glm::angleAxis(glm::radians(-80.0f), glm::vec3(1, 0, 0))); }
    PhysicConnectorSetup* Setup() {
        auto& setups = World().GetPool<PhysicConnectorSetup>();
        return setups.Has(WeaponEntity()) ? &setups.Get(WeaponEntity()) : nullptr;
    }
    int EntityOf(Rigidbody* body) { return body->GetComponent<CollisionCollector>()->EcsEntity(); }
    bool IsFirst(Rigidbody* body) {
        return Setup() && EcsFactory::IsValid(Setup()->FirstEntity) && Setup()->FirstEntity->PackedEntity.Id == EntityOf(body);
    }
    bool IsSecond(Rigidbody* body) {
        return Setup() && EcsFactory::IsValid(Setup()->SecondEntity) &&
               Setup()->SecondEntity->PackedEntity.Id == EntityOf(body);
    }
    int Uses() { return World().GetPool<WeaponDataComponent>().Get(WeaponEntity()).WeaponData->AmmoCount; }
    std::vector<PhysicConnector*> Ropes() { return Object::FindObjectsOfType<PhysicConnector>(); }
    // Marks `first` then `second` with two aims and releases.
    void Tie(Rigidbody* first, Rigidbody* second) {
        LookAt(first->GetTransform()->Position());
        AimAndRelease(2);
        LookAt(second->GetTransform()->Position());
        AimAndRelease(2);
    }
};

}  // namespace

TEST_F(RopeConnector, TwoMarkedCratesAreTiedByASpringThatPullsThemTogether) {
    HoldTool();
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* b = Crate("B", {2.0f, 0.5f, 8.0f});
    Frame();
    LookAt(a->GetTransform()->Position());
    AimAndRelease(2);
    ASSERT_NE(Setup(), nullptr);
    EXPECT_TRUE(Setup()->WasFirstShoot);
    EXPECT_TRUE(IsFirst(a));
    const glm::vec3 firstLocal = Setup()->FirstLocalPoint;
    LookAt(b->GetTransform()->Position());
    AimAndRelease(2);
    EXPECT_EQ(Setup(), nullptr);
    ASSERT_EQ(Ropes().size(), 1u);
    SpringJoint* joint = Ropes()[0]->SpringJoint.Get();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetGameObject(), a->GetGameObject());
    EXPECT_EQ(joint->connectedBody.Get(), b);
    EXPECT_FLOAT_EQ(joint->spring, 1000.0f);
    EXPECT_TRUE(joint->enableCollision);
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    EXPECT_EQ(joint->anchor, firstLocal);
    // Pulled together until they touch (the collision between them stays on).
    Frame(192);
    const float gap = glm::length(a->GetTransform()->Position() - b->GetTransform()->Position());
    EXPECT_LT(gap, 1.6f);
    EXPECT_GT(gap, 0.95f);
    // The rope's line runs between the two anchors.
    LineRenderer* line = Ropes()[0]->LineRenderer.Get();
    ASSERT_EQ(line->PositionCount(), 2);
}

TEST_F(RopeConnector, ACandidateClearsOnABodyWithoutCollectorAndStaysOnTheSky) {
    HoldTool();
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* bare = Crate("Bare", {2.0f, 0.5f, 8.0f}, false);
    Frame();
    Aiming = true;
    LookAt(a->GetTransform()->Position());
    Frame();
    EXPECT_TRUE(IsFirst(a));
    LookAtSky();
    Frame(2);
    EXPECT_TRUE(IsFirst(a));
    LookAt(bare->GetTransform()->Position());
    Frame();
    EXPECT_FALSE(EcsFactory::IsValid(Setup()->FirstEntity));
}

TEST_F(RopeConnector, AimingBackAtTheFirstBodyKeepsTheSecondCandidate) {
    HoldTool();
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* b = Crate("B", {2.0f, 0.5f, 8.0f});
    Frame();
    LookAt(a->GetTransform()->Position());
    AimAndRelease(2);
    Aiming = true;
    LookAt(b->GetTransform()->Position());
    Frame();
    EXPECT_TRUE(IsSecond(b));
    LookAt(a->GetTransform()->Position());
    Frame();
    EXPECT_TRUE(IsSecond(b));
    EXPECT_TRUE(IsFirst(a));
}

TEST_F(RopeConnector, EveryReleaseSpendsAUseAndWithoutCandidateNothingElseHappens) {
    HoldTool(2);
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Frame();
    LookAtSky();
    AimAndRelease(2);
    EXPECT_EQ(Uses(), 1);
    ASSERT_NE(Setup(), nullptr);
    EXPECT_FALSE(Setup()->WasFirstShoot);
    EXPECT_TRUE(Object::FindObjectsOfType<PhysicConnectorDrawer>().empty());
    // The last use marks; the next release is refused and marks nothing more.
    LookAt(a->GetTransform()->Position());
    AimAndRelease(2);
    EXPECT_EQ(Uses(), 0);
    EXPECT_TRUE(Setup()->WasFirstShoot);
    EXPECT_EQ(Object::FindObjectsOfType<PhysicConnectorDrawer>().size(), 1u);
    Rigidbody* b = Crate("B", {2.0f, 0.5f, 8.0f});
    LookAt(b->GetTransform()->Position());
    AimAndRelease(2);
    EXPECT_EQ(Uses(), 0);
    EXPECT_TRUE(Ropes().empty());
    EXPECT_NE(Setup(), nullptr);
}

TEST_F(RopeConnector, DestroyingATiedCrateRemovesTheRopeAndItsJointInTheNextFrame) {
    HoldTool();
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* b = Crate("B", {2.0f, 0.5f, 8.0f});
    Frame();
    Tie(a, b);
    ASSERT_EQ(Ropes().size(), 1u);
    const ObjRef<SpringJoint> joint(Ropes()[0]->SpringJoint.Get());
    ASSERT_TRUE(joint.IsAlive());
    World().GetPool<GameObjectDestroy>().Add(EntityOf(b));
    Frame();
    Frame();
    EXPECT_TRUE(Ropes().empty());
    EXPECT_FALSE(joint.IsAlive());
    EXPECT_EQ(PhysicsWorld::Instance().ConstraintCount(), 0u);
}
