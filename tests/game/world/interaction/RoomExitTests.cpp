// Room exits: the key holder's camera ray on the marked collider unlocks an exit once from close
// enough, and the player's solid collider entering the exit's trigger raises EnterRoomExitEvent.
#include "RoomPiecesTestSupport.h"
#include "game/world/hideandseek/RoomExitSystems.h"
#include "game/world/interaction/PlayerCameraRaycastSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Checks the two halves of leaving a room with a separate fixture for each. ExitUnlocking needs a
// main camera, because the ray system must store its hit on the player's entity before
// ActivationRoomExitSystem can compare key, collider and distance and mark the exit as activated.
// ExitEntering has no camera and moves a walker through the exit's trigger, so that
// EnterRoomExitSystem can turn the physics records into an event.
class ExitUnlocking : public RoomPiecesTest {
protected:
    void SetUp() override {
        RoomPiecesTest::SetUp();
        Systems->Add<PlayerCameraRaycastSystem>();
        Systems->Add<ActivationRoomExitSystem>();
        Systems->Init();
        MainCamera({0, 1.5f, 0});
    }
};

class ExitEntering : public RoomPiecesTest {
protected:
    void SetUp() override {
        RoomPiecesTest::SetUp();
        Systems->Add<EnterRoomExitSystem>();
        Systems->Init();
    }
};

}  // namespace

TEST_F(ExitUnlocking, TheKeyHoldersRayOnTheMarkedColliderWithinReachUnlocksOnce) {
    struct Case {
        const char* Name;
        bool Key;
        float FaceDistance;  // metres from the camera to the looked-at collider's face
        bool LookAtMarked;   // else at another collider of the exit; the marked one stands aside
        bool Unlocks;
    };
    // The first two rows enclose the reach: 10 m still unlocks and 10.5 m does not. Each later row
    // changes one condition of the first.
    const Case cases[] = {
        {"with the key at 10 m", true, 10.0f, true, true},
        {"with the key at 10.5 m", true, 10.5f, true, false},
        {"another collider of the exit", true, 10.0f, false, false},
        {"without the key", false, 10.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int player = World().NewEntity();
        // The player is a bare entity without a body, as the ray starts from the main camera.
        World().GetPool<ControlledByPlayer>().Add(player);
        if (c.Key) World().GetPool<HasRoomExitKey>().Add(player);

        GameObject* exitObject = GameObject::Create("Exit");
        // The box is 0.2 m deep, so its centre goes 0.1 m behind the wanted face: for 10 m the
        // centre is at z 10.1.
        exitObject->GetTransform()->SetPosition({0, 1.5f, c.FaceDistance + 0.1f});
        auto* exit = exitObject->AddComponent<HideAndSeekRoomExit>();
        GameObject* looked = SolidChild(exitObject, "Looked", {0, 0, 0}, {2, 2, 0.2f});
        GameObject* marked =
            c.LookAtMarked ? looked : SolidChild(exitObject, "Door", {5, 0, 0}, {2, 2, 0.2f});
        // In the row that looks at another collider, the marked door spans x 4 to 6, out of the
        // way of the ray along x 0.
        marked->AddComponent<HideAndSeekRoomExitCollider>();
        const CallCounter* unlocks = CounterFor(exit->OnUnlock);
        Collect(exitObject);
        const int exitEntity = exit->EcsEntity();

        // One frame would do to unlock; the others show that OnUnlock is not called again.
        for (int i = 0; i < 4; ++i) RunFrame();
        const CameraRaycastData& ray = World().GetPool<CameraRaycastData>().Get(player);
        // Required in every row, so a refusal comes from the key, the collider or the distance and
        // not from a ray that missed.
        ASSERT_TRUE(EcsFactory::IsValid(ray.Entity)) << "the ray names the exit";
        EXPECT_EQ(ray.Entity->PackedEntity.Id, exitEntity);
        EXPECT_NEAR(ray.RaycastHit.Distance, c.FaceDistance, 1e-3f);
        EXPECT_EQ(World().GetPool<WasRoomExitActivated>().Has(exitEntity), c.Unlocks);
        EXPECT_EQ(unlocks->Calls, c.Unlocks ? 1 : 0) << "OnUnlock runs once, not every frame";

        // Otherwise the next row would have a second controlled player, perhaps one that still
        // holds the key.
        World().DelEntity(player);
        Remove(exitObject);
        // The counter has an object of its own, which does not go away with the exit.
        Object::DestroyImmediate(unlocks->GetGameObject());
    }
}

TEST_F(ExitEntering, OnlyThePlayersSolidColliderEnteringTheExitTriggerRaisesTheEventForThatFrame) {
    struct Case {
        const char* Name;
        bool Player;
        bool ThroughSensor;  // only a trigger child of the walker passes through the exit
        int Frames;          // frames with the event
    };
    const Case cases[] = {
        {"the player's solid collider", true, false, 1},
        {"a trigger collider of the player", true, true, 0},
        {"a computer survivor", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* exitObject = GameObject::Create("Exit");
        exitObject->AddComponent<HideAndSeekRoomExit>();
        TriggerChild(exitObject, "Way", {0, 0, 0}, {2, 2, 2});
        Collect(exitObject);

        // A sensor-only pass keeps the walker's solid box 5 m above the exit.
        const float lift = c.ThroughSensor ? 5.0f : 0.0f;
        GameObject* walker = Walker("Walker", {-3, lift, 0}, c.Player);
        // The offset cancels the lift, so the sensor passes at the height of the exit while the
        // solid box stays above it.
        if (c.ThroughSensor) TriggerChild(walker, "Sensor", {0, -lift, 0}, {0.6f, 1.8f, 0.6f});
        walker->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});

        int frames = 0;
        // At 4 m/s these 2 s carry the walker about 8 m, from x -3 to about x 5.
        for (int i = 0; i < 64 * 2; ++i) {
            RunFrame();
            if (Bus().HasEventSingleton<EnterRoomExitEvent>()) ++frames;
            EndFrameEvents();
        }
        // Without this, a walker that never arrived would also give the 0 frames that two of the
        // rows expect.
        EXPECT_GT(walker->GetTransform()->Position().x, 3.0f) << "it went through the exit";
        // Crossing the 2 m trigger takes at least 32 frames, so a count of 1 shows that entering
        // raises the event and staying inside does not.
        EXPECT_EQ(frames, c.Frames);
        Remove(walker);
        Remove(exitObject);
    }
}

TEST_F(ExitEntering, AnEventWhoseExitWentIsSkippedEvenWhenItsIdIsTakenAgain) {
    GameObject* exitObject = GameObject::Create("Exit");
    exitObject->AddComponent<HideAndSeekRoomExit>();
    TriggerChild(exitObject, "Way", {0, 0, 0}, {2, 2, 2});
    Collect(exitObject);
    const int exitEntity = EntityOf(exitObject);
    GameObject* walker = Walker("Walker", {-3, 0, 0}, true);
    walker->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    // The centre covers the 2 m to the trigger's face in 32 frames, so 64 are enough. The loop
    // stops at the first trigger record, before any system has read it.
    int frames = 0;
    while (World().GetPool<PhysicTriggerData>().Count() == 0 && frames++ < 64) Frame();
    ASSERT_GT(World().GetPool<PhysicTriggerData>().Count(), 0);

    // Between the physics step and the system the exit's entity goes and a new exit takes its id.
    World().DelEntity(exitEntity);
    GameObject* other = GameObject::Create("OtherExit");
    // Out of the walker's way, so an event could only come from the old record being taken for the
    // new exit.
    other->GetTransform()->SetPosition({0, 50, 0});
    other->AddComponent<HideAndSeekRoomExit>();
    Collect(other);
    ASSERT_EQ(EntityOf(other), exitEntity) << "the fixture needs the id taken again";
    Systems->Run();
    EXPECT_FALSE(Bus().HasEventSingleton<EnterRoomExitEvent>());
    ClearEvents();
}
