// The rope connector through the sandbox pipeline: aiming marks a candidate body under the
// camera's centre, a release marks it, a second mark ties both bodies with a spring rope that
// pulls them together; candidates clear on bodies without collector and stay on the sky; every
// release spends a use; a rope and its joint go when a tied body goes.
#include "WeaponTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/combat/ropeconnector/PhysicConnectorComponents.h"
#include "game/combat/ropeconnector/PhysicConnectorWeapon.h"
#include "game/combat/weapons/WeaponData.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Drives the rope tool through aiming and releasing and checks the marks, ropes, joints and uses
// it leaves. HoldTool writes the templates, boots the scene with the tool in hand and lays a
// floor; Crate then adds bodies, and the camera is turned to choose what the tool points at. While
// aiming, the tool keeps its candidates in a PhysicConnectorSetup on the weapon's entity, which
// Marks, IsFirst and IsSecond read. A release fixes the first candidate, and the release on a
// second body turns the pair into a rope and drops the setup.
class RopeConnector : public WeaponModeTest {
protected:
    // The templates and the start weapon must be written before BootAndSpawn, which brings the
    // weapon into play. The default of 10 uses leaves room for several ties, as each costs two
    // releases.
    void HoldTool(int uses = 10) {
        Write("RopeLine.json", R"({"id": "self", "name": "RopeLine", "components": [{"$type": "LineRenderer"},
            {"$type": "PhysicConnector", "LineRenderer": {"$obj": "self", "$comp": "LineRenderer"}}]})");
        Write("Preview.json", R"({"id": "self", "name": "Preview", "components": [{"$type": "LineRenderer"},
            {"$type": "PhysicConnectorDrawer", "LineRenderer": {"$obj": "self", "$comp": "LineRenderer"}}]})");
        WriteWeapon("Rope", nullptr, R"("HasAmmo": true, "AmmoCount": )" + std::to_string(uses),
                    R"({"$type": "PhysicConnectorWeapon", "RaycastMask": -1,
                        "PhysicConnectorPrefab": {"$template": "RopeLine"}, "DrawerPrefab": {"$template": "Preview"}})");
        SetStartWeapons({"Rope"});
        BootAndSpawn();
        GameObject* floor = GameObject::Create("Floor");
        // A box 2 high centred at y -1 has its top at y 0, so unit crates placed at y 0.5 stand on
        // it.
        floor->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({100.0f, 2.0f, 100.0f});
    }
    Rigidbody* Crate(const std::string& name, glm::vec3 position, bool collector = true) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(position);
        o->AddComponent<BoxCollider>();
        Rigidbody* body = o->AddComponent<Rigidbody>();
        body->SetMass(10.0f);
        // Without a collector the crate is a plain physics body with no entity. EntityOf, and so
        // IsFirst and IsSecond, must not be called with such a crate, since they read the
        // collector without a check.
        if (collector) {
            o->AddComponent<CollisionCollector>();
            EcsFactory::RegisterInEcs(o, World());
        }
        return body;
    }
    void LookAt(Rigidbody* body) { MainCamera->LookAt(body->GetTransform()->Position()); }
    // Tilted 80 degrees, the view passes over the crates and the floor and hits nothing.
    void LookAtSky() { MainCamera->SetRotation(glm::angleAxis(glm::radians(-80.0f), glm::vec3(1, 0, 0))); }
    // Null when the weapon has no setup. Ask again after stepping frames instead of keeping the
    // pointer, because the setup is removed when a rope is tied.
    PhysicConnectorSetup* Marks() {
        auto& setups = World().GetPool<PhysicConnectorSetup>();
        return setups.Has(WeaponEntity()) ? &setups.Get(WeaponEntity()) : nullptr;
    }
    int EntityOf(Rigidbody* body) { return body->GetComponent<CollisionCollector>()->EcsEntity(); }
    bool IsFirst(Rigidbody* body) {
        // The order matters: the setup must exist and its entity must be valid before the packed
        // id is read, as an empty candidate has nothing to read.
        return Marks() && EcsFactory::IsValid(Marks()->FirstEntity) &&
               Marks()->FirstEntity->PackedEntity.Id == EntityOf(body);
    }
    bool IsSecond(Rigidbody* body) {
        return Marks() && EcsFactory::IsValid(Marks()->SecondEntity) &&
               Marks()->SecondEntity->PackedEntity.Id == EntityOf(body);
    }
    int Uses() { return World().GetPool<WeaponDataComponent>().Get(WeaponEntity()).WeaponData->AmmoCount; }
    std::vector<PhysicConnector*> Ropes() { return Object::FindObjectsOfType<PhysicConnector>(); }
    // Two releases, so two uses. The first marks, the second ties, and the camera is left looking
    // at the second body.
    void Tie(Rigidbody* first, Rigidbody* second) {
        LookAt(first);
        AimAndRelease(2);
        LookAt(second);
        AimAndRelease(2);
    }
};

}  // namespace

TEST_F(RopeConnector, TwoMarkedCratesAreTiedByASpringThatPullsThemTogether) {
    HoldTool();
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* b = Crate("B", {2.0f, 0.5f, 8.0f});
    Frame();
    LookAt(a);
    AimAndRelease(2);
    ASSERT_NE(Marks(), nullptr);
    EXPECT_TRUE(Marks()->WasFirstShoot);
    EXPECT_TRUE(IsFirst(a));
    EXPECT_EQ(Object::FindObjectsOfType<PhysicConnectorDrawer>().size(), 1u);
    // Copied now because the setup is gone after the second release, while the joint's anchor is
    // still to be compared with it.
    const glm::vec3 firstLocal = Marks()->FirstLocalPoint;
    LookAt(b);
    AimAndRelease(2);
    EXPECT_EQ(Marks(), nullptr);
    ASSERT_EQ(Ropes().size(), 1u);
    SpringJoint* joint = Ropes()[0]->SpringJoint.Get();
    ASSERT_NE(joint, nullptr);
    // The joint sits on the body marked first and points to the second, so the order of marking
    // decides which crate owns it.
    EXPECT_EQ(joint->GetGameObject(), a->GetGameObject());
    EXPECT_EQ(joint->connectedBody.Get(), b);
    EXPECT_FLOAT_EQ(joint->spring, 1000.0f);
    // Joined bodies must still collide, or the spring would draw the crates into each other.
    EXPECT_TRUE(joint->enableCollision);
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    EXPECT_EQ(joint->anchor, firstLocal);
    Frame();
    EXPECT_TRUE(Object::FindObjectsOfType<PhysicConnectorDrawer>().empty());
    // Pulled together until they touch; the collision between them stays on.
    Frame(192);
    // The centres start 4 apart, and unit crates touch at 1. The lower bound allows a slight
    // overlap and fails if they pass into each other; the upper one shows that the spring did
    // pull.
    const float gap = glm::length(a->GetTransform()->Position() - b->GetTransform()->Position());
    EXPECT_LT(gap, 1.6f);
    EXPECT_GT(gap, 0.95f);
    EXPECT_EQ(Ropes()[0]->LineRenderer->PositionCount(), 2);
}

TEST_F(RopeConnector, ACandidateClearsOnABodyWithoutCollectorAndStaysOnTheSky) {
    HoldTool();
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* bare = Crate("Bare", {2.0f, 0.5f, 8.0f}, false);
    Frame();
    // Aiming is held without a release, so the first body remains a candidate that later frames
    // may replace or clear.
    Aiming = true;
    LookAt(a);
    Frame();
    EXPECT_TRUE(IsFirst(a));
    LookAtSky();
    // Hitting nothing is not the same as hitting an unsuitable body: the candidate survives the
    // sky but not the bare crate below.
    Frame(2);
    EXPECT_TRUE(IsFirst(a));
    LookAt(bare);
    Frame();
    // The setup itself stays; just the candidate in it becomes invalid.
    ASSERT_NE(Marks(), nullptr);
    EXPECT_FALSE(EcsFactory::IsValid(Marks()->FirstEntity));
}

TEST_F(RopeConnector, AimingBackAtTheFirstBodyKeepsTheSecondCandidate) {
    HoldTool();
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* b = Crate("B", {2.0f, 0.5f, 8.0f});
    Frame();
    LookAt(a);
    // This release fixes A as the first body, so the aiming that follows looks for a second one.
    AimAndRelease(2);
    Aiming = true;
    LookAt(b);
    Frame();
    EXPECT_TRUE(IsSecond(b));
    LookAt(a);
    Frame();
    // The first body cannot be its own partner, so aiming at it changes neither mark.
    EXPECT_TRUE(IsSecond(b));
    EXPECT_TRUE(IsFirst(a));
}

TEST_F(RopeConnector, EveryReleaseSpendsAUseAndWithoutCandidateNothingElseHappens) {
    // The two uses run 2 to 1 on the sky, 1 to 0 on A, and the third release, on B, finds none
    // left.
    HoldTool(2);
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* b = Crate("B", {2.0f, 0.5f, 8.0f});
    Frame();
    LookAtSky();
    AimAndRelease(2);
    EXPECT_EQ(Uses(), 1);
    // Aiming alone creates the setup, so its presence does not mean that a body was marked;
    // WasFirstShoot tells that.
    ASSERT_NE(Marks(), nullptr);
    EXPECT_FALSE(Marks()->WasFirstShoot);
    EXPECT_TRUE(Object::FindObjectsOfType<PhysicConnectorDrawer>().empty());
    // The last use marks; the next release is refused and ties nothing.
    LookAt(a);
    AimAndRelease(2);
    EXPECT_EQ(Uses(), 0);
    EXPECT_TRUE(Marks()->WasFirstShoot);
    LookAt(b);
    AimAndRelease(2);
    EXPECT_EQ(Uses(), 0);
    EXPECT_TRUE(Ropes().empty());
    // The refused release leaves the first mark in place instead of dropping it.
    EXPECT_NE(Marks(), nullptr);
}

TEST_F(RopeConnector, DestroyingATiedCrateRemovesTheRopeAndItsJointInTheNextFrame) {
    HoldTool();
    Rigidbody* a = Crate("A", {-2.0f, 0.5f, 8.0f});
    Rigidbody* b = Crate("B", {2.0f, 0.5f, 8.0f});
    Frame();
    Tie(a, b);
    ASSERT_EQ(Ropes().size(), 1u);
    // A reference that can report the joint's end; a plain pointer could not be used after the
    // joint is destroyed.
    const ObjRef<SpringJoint> joint(Ropes()[0]->SpringJoint.Get());
    Frame();
    // Establishes that the joint had reached the physics world, so the zero at the end means a
    // removal.
    ASSERT_EQ(PhysicsWorld::Instance().ConstraintCount(), 1u);
    // The tag goes on B, the connected body, while the joint sits on A. The joint therefore cannot
    // vanish merely because its own object does.
    World().GetPool<GameObjectDestroy>().Add(EntityOf(b));
    Frame();
    Frame();
    EXPECT_TRUE(Ropes().empty());
    EXPECT_FALSE(joint.IsAlive());
    EXPECT_EQ(PhysicsWorld::Instance().ConstraintCount(), 0u);
}

TEST_F(RopeConnector, AToolWithoutRopeTemplateLogsOnceAndTiesNothing) {
    Write("Preview.json", R"({"id": "self", "name": "Preview", "components": [{"$type": "LineRenderer"},
        {"$type": "PhysicConnectorDrawer", "LineRenderer": {"$obj": "self", "$comp": "LineRenderer"}}]})");
    // PhysicConnectorPrefab is left out, while the preview template is given, so marking works as
    // usual and just the tying has nothing to build from.
    WriteWeapon("Rope", nullptr, "",
                R"({"$type": "PhysicConnectorWeapon", "RaycastMask": -1, "DrawerPrefab": {"$template": "Preview"}})");
    SetStartWeapons({"Rope"});
    BootAndSpawn();
    Rigidbody* a = Crate("A", {-2.0f, 0.7f, 8.0f});
    Rigidbody* b = Crate("B", {2.0f, 0.7f, 8.0f});
    Rigidbody* c = Crate("C", {0.0f, 0.7f, 12.0f});
    // HoldTool is not used here, so there is no floor; without gravity the crates stay where they
    // were placed.
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    c->SetUseGravity(false);
    Frame();
    // Capturing starts after the boot, so messages logged during loading are not included.
    LogCapture log;
    Tie(a, b);
    // A second failed attempt shows that the message is not repeated. C stands farther back
    // between the other two, where the camera can see it past them.
    Tie(b, c);
    EXPECT_TRUE(Ropes().empty());
    EXPECT_EQ(PhysicsWorld::Instance().ConstraintCount(), 0u);
    int lines = 0;
    // Adds 1 for each error text that names the rope template, so unrelated errors do not change
    // the count.
    for (const std::string& text : log.Texts(LogLevel::Error)) lines += text.find("rope template") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
