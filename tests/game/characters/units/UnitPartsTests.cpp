// The scene parts of units and of the player: the rotator's blend over time, the attack beacon's
// closest point, a target's aim point, and the player hearing its attack clip's "Attack" while
// enabled.
#include "../../../engine/scene/SceneTestSupport.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/Math.h"
#include "game/GameModule.h"
#include "game/characters/player/Player.h"
#include "game/characters/units/Targetable.h"
#include "game/characters/units/TransformRotator.h"
#include "game/characters/units/UnitAnimationEventHandler.h"
#include "game/characters/units/UnitAttackBeacon.h"
#include "game/characters/units/UnitPhysics.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Builds single parts by hand in an empty scene, with no game mode booted, and checks them through
// direct calls and stepped frames.
class UnitParts : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGameTypes();
        BootEmpty();
    }
};

// The result is in degrees: the rotator test expects more than 10, a size no angle between two
// rotations has in radians.
float AngleBetween(glm::quat a, glm::quat b) {
    return Quat::Angle(a, b);
}

}  // namespace

// The speed is the share of the whole turn made per second, whatever its angle. At speed 2 the
// turn from 10 to 130 degrees takes 0.5 s, which is 32 frames of 1/64 s.
TEST_F(UnitParts, TheRotatorBlendsAtItsSpeedAndStopsAtTheEnd) {
    GameObject* object = GameObject::Create("Turner");
    const glm::quat start = Quat::Euler(0, 10, 0);
    const glm::quat end = Quat::Euler(0, 130, 0);
    object->GetTransform()->SetRotation(start);
    auto* rotator = object->AddComponent<TransformRotator>();
    rotator->_speed = 2;
    rotator->SetRotation(end);
    EXPECT_TRUE(rotator->IsRotate());

    // 0.25 s at speed 2 gives a blend of 0.5, so the object faces 70 degrees.
    Frame(16);  // 0.25 s
    EXPECT_LT(AngleBetween(object->GetTransform()->Rotation(), Quat::Slerp(start, end, 0.5f)), 0.01f);
    EXPECT_TRUE(rotator->IsRotate());
    // This makes 31 frames in all, a blend of about 0.97, so the rotator must still be turning.
    // The next frame brings it to exactly 1.
    Frame(15);
    EXPECT_TRUE(rotator->IsRotate());
    Frame();  // 0.5 s
    EXPECT_LT(AngleBetween(object->GetTransform()->Rotation(), end), 0.01f);
    EXPECT_FALSE(rotator->IsRotate());

    // Ended early, it stays where it got to.
    rotator->SetRotation(start);
    // 8 frames are 0.125 s, a quarter of the way back: about 30 of the 120 degrees. Some 90
    // degrees to the start remain, which is why the last check can ask for more than 10.
    Frame(8);
    rotator->EndRotation();
    const glm::quat stopped = object->GetTransform()->Rotation();
    Frame(8);
    EXPECT_LT(AngleBetween(object->GetTransform()->Rotation(), stopped), 0.01f);
    EXPECT_GT(AngleBetween(stopped, start), 10.0f);
}

TEST_F(UnitParts, TheRotatorStandsStillWhileTheGameIsStopped) {
    GameObject* object = GameObject::Create("Turner");
    auto* rotator = object->AddComponent<TransformRotator>();
    rotator->_speed = 2;
    rotator->SetRotation(Quat::Euler(0, 90, 0));
    Time::SetTimeScale(0);
    // 40 frames would be 0.625 s at normal speed, longer than the 0.5 s the turn needs, so a
    // rotator that ignored the time scale would have finished.
    Frame(40);
    // The time scale is shared state, so it is put back before the test ends.
    Time::SetTimeScale(1);
    EXPECT_TRUE(rotator->IsRotate());
    EXPECT_LT(AngleBetween(object->GetTransform()->Rotation(), Quat::Identity()), 0.01f);
}

TEST_F(UnitParts, TheBeaconAnswersItsCollidersClosestPointElseItsPosition) {
    GameObject* body = GameObject::Create("Body");
    body->GetTransform()->SetPosition({0, 1, 0});
    auto* physics = body->AddComponent<UnitPhysics>();
    // No beacon: the physics part's own position.
    EXPECT_EQ(physics->GetClosestPoint({10, 1, 0}), glm::vec3(0, 1, 0));

    GameObject* beaconObject = GameObject::Create("Beacon");
    beaconObject->GetTransform()->SetParent(body->GetTransform(), false);
    auto* beacon = beaconObject->AddComponent<UnitAttackBeacon>();
    physics->_unitAttackBeacon = beacon;
    // A beacon without a collider answers its own position. It sits at the body's origin, so the
    // value is the same as with no beacon.
    EXPECT_EQ(physics->GetClosestPoint({10, 1, 0}), glm::vec3(0, 1, 0));
    Object::DestroyImmediate(beacon);

    beacon = beaconObject->AddComponent<UnitAttackBeacon>();
    // The box is centred on (0, 1, 0) and reaches from -1 to 1 in x and from 0 to 2 in y, so the
    // point of it closest to (10, 1, 0) is (1, 1, 0).
    beaconObject->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    physics->_unitAttackBeacon = beacon;
    const glm::vec3 closest = physics->GetClosestPoint({10, 1, 0});
    EXPECT_NEAR(closest.x, 1, 1e-5f);
    EXPECT_NEAR(closest.y, 1, 1e-5f);
    EXPECT_NEAR(closest.z, 0, 1e-5f);
}

TEST_F(UnitParts, ATargetAimsAtItsAimPointElseAtItself) {
    GameObject* object = GameObject::Create("Target");
    auto* target = object->AddComponent<Targetable>();
    EXPECT_EQ(target->AimPoint(), object->GetTransform());
    GameObject* head = GameObject::Create("Head");
    head->GetTransform()->SetParent(object->GetTransform(), false);
    target->_aimPoint = head->GetTransform();
    EXPECT_EQ(target->AimPoint(), head->GetTransform());
    // The target still refers to the destroyed head. That reference must count as empty, so that
    // callers get the target's own transform and not a dead one.
    Object::DestroyImmediate(head);
    EXPECT_EQ(target->AimPoint(), object->GetTransform());
}

TEST_F(UnitParts, ThePlayerHearsItsAttackClipWhileEnabled) {
    GameObject* object = GameObject::Create("Player");
    // Kept inactive while it is put together, so that the player is first enabled with its handler
    // already set.
    object->SetActive(false);
    auto* handler = object->AddComponent<UnitAnimationEventHandler>();
    auto* player = object->AddComponent<Player>();
    player->_animationEventHandler = handler;
    object->SetActive(true);

    // StartAttack and Attack are separate events of the handler, and the player answers only the
    // second.
    handler->StartAttack();
    EXPECT_FALSE(player->WasAttackEvent);
    EXPECT_TRUE(handler->OnAnimationEvent("Attack"));
    EXPECT_TRUE(player->WasAttackEvent);

    // The test resets the flag itself, so that the next check can tell a new event from the old
    // one.
    player->WasAttackEvent = false;
    player->SetEnabled(false);
    handler->Attack();
    EXPECT_FALSE(player->WasAttackEvent);
    // Disabling takes the listener off the handler rather than just ignoring the call, and
    // enabling puts it back.
    EXPECT_EQ(handler->OnAttack.Count(), 0u);
    player->SetEnabled(true);
    handler->Attack();
    EXPECT_TRUE(player->WasAttackEvent);
}
