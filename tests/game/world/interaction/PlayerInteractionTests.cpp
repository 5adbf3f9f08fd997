// The camera ray and the player's work on interaction objects: standing in an object's trigger
// and looking at it for its time finishes it; looking away, stepping out, a finished object, an
// object that is not the player's, or looking from outside start nothing or restart from 0.
#include "RoomPiecesTestSupport.h"
#include "engine/render/Outline.h"
#include "game/meta/waypoints/WaypointMarkerTags.h"
#include "game/world/interaction/InteractionObjectOutlinesSystem.h"
#include "game/world/interaction/PlayerCameraRaycastSystem.h"
#include "game/world/interaction/PlayerInteractionObjectSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Drives the ray, interaction and outline systems through whole frames and checks what they leave
// in the ECS pools. The ray system stores the object looked at in the player's CameraRaycastData,
// triggers give InteractionObjectNearby, and work needs both to agree on a marked, unfinished
// object. InteractionObjectProgress then grows on the player's entity until
// FinishInteractionObject lands on the object's entity. Tests build a scene with Console and
// PlayerAt, aim with Look and advance with Step.
constexpr glm::vec3 kEye{0, 1.5f, 0};

class Interaction : public RoomPiecesTest {
protected:
    void SetUp() override {
        RoomPiecesTest::SetUp();
        // The ray system goes in ahead of the interaction system, which needs its hit: the tests
        // expect work to start in the very first frame.
        Systems->Add<PlayerCameraRaycastSystem>();
        Systems->Add<PlayerInteractionObjectSystem>();
        Systems->Add<InteractionObjectOutlinesSystem>();
        Systems->Init();
        Camera = MainCamera(kEye);
    }

    // A console at eye height 2 m ahead of the eye (or at `position`): a 0.6 m solid box, a 4 m
    // trigger around it and the eye, and a counter on its OnEndEvent.
    InteractionObject* Console(glm::vec3 position = kEye + glm::vec3(0, 0, 2), bool goal = true) {
        GameObject* object = GameObject::Create("Console");
        object->GetTransform()->SetPosition(position);
        auto* console = object->AddComponent<InteractionObject>();
        SolidChild(object, "Body", {0, 0, 0}, glm::vec3(0.6f));
        // For the default position the trigger's centre is at z 0.5, so it reaches from z -1.5 to
        // 2.5 and takes in the eye at z 0.
        TriggerChild(object, "Zone", {0, 0, -1.5f}, glm::vec3(4.0f));
        // Ends is replaced on each call, so with several consoles it counts only for the one built
        // last.
        Ends = CounterFor(console->OnEndEvent);
        // Has to come before the goal mark, which is stored under the console's entity id.
        Collect(object);
        if (goal) World().GetPool<PlayerInteractionObject>().Add(console->EcsEntity());
        return console;
    }
    // The player's body, with the eye inside it.
    GameObject* PlayerAt(glm::vec3 feet = {0, 0.9f, 0}) {
        Player = Walker("Player", feet, true);
        return Player;
    }
    int PlayerId() { return EntityOf(Player); }
    // Null means that no work is under way, which is different from work at time 0. Callers fetch
    // it again after each frame instead of keeping the pointer.
    InteractionObjectProgress* Progress() {
        auto& pool = World().GetPool<InteractionObjectProgress>();
        return pool.Has(PlayerId()) ? &pool.Get(PlayerId()) : nullptr;
    }
    bool Finished(const InteractionObject* object) {
        return World().GetPool<FinishInteractionObject>().Has(object->EcsEntity());
    }
    // Takes a point in the world, not a direction, and aims from where the camera is now, so move
    // the camera first.
    void Look(glm::vec3 at) { Camera->GetTransform()->SetForward(at - Camera->GetTransform()->Position()); }
    // One pipeline frame: its singleton events go at its end, after `seen` is read.
    void Step(bool* eventSeen = nullptr) {
        RunFrame();
        if (eventSeen) *eventSeen = Bus().HasEventSingleton<FinishInteractionObjectEvent>();
        EndFrameEvents();
    }

    GameObject* Camera = nullptr;
    GameObject* Player = nullptr;
    CallCounter* Ends = nullptr;
};

}  // namespace

TEST_F(Interaction, LookingAtAGoalFromInsideItsTriggerForItsTimeFinishesItOnce) {
    InteractionObject* console = Console();
    PlayerAt();
    int finishedAt = 0, eventFrames = 0;
    // The 80 frames past the expected finish at 320 would show a second event, a second OnEndEvent
    // call or a new start.
    for (int frame = 1; frame <= 400; ++frame) {
        bool event = false;
        Step(&event);
        eventFrames += event ? 1 : 0;
        if (!finishedAt && Finished(console)) finishedAt = frame;
        if (frame == 1) {
            ASSERT_NE(Progress(), nullptr) << "work starts in the first frame";
            EXPECT_EQ(Progress()->MaxInteractionTime, 5.0f);
            // 1/64 has an exact float value, so sums of frames can be compared without a
            // tolerance.
            EXPECT_EQ(Progress()->InteractionTime, 1.0f / 64);
        }
    }
    EXPECT_EQ(finishedAt, 320) << "5 s of 1/64 s frames";
    EXPECT_EQ(eventFrames, 1);
    EXPECT_EQ(Ends->Calls, 1);
    EXPECT_TRUE(World().GetPool<HideWaypointMarkerView>().Has(console->EcsEntity()));
    EXPECT_EQ(Progress(), nullptr) << "a finished object cannot start again";
}

TEST_F(Interaction, LookingAwayOrSteppingOutRestartsFromZero) {
    struct Case {
        const char* Name;
        bool StepOut;  // else looks away
    };
    for (const Case& c : {Case{"looking away", false}, Case{"stepping out", true}}) {
        SCOPED_TRACE(c.Name);
        InteractionObject* console = Console();
        PlayerAt();
        // 256 frames of 1/64 s make 4 s, one second short of finishing.
        for (int i = 0; i < 256; ++i) Step();
        ASSERT_NE(Progress(), nullptr);
        EXPECT_EQ(Progress()->InteractionTime, 4.0f);

        // Stepping out moves only the body: the camera stays and still looks at the console, so
        // only the trigger is lost. Looking away does the opposite and leaves the body in the
        // trigger.
        if (c.StepOut)
            Player->GetTransform()->SetPosition({0, 0.9f, -6});
        else
            Look(kEye + glm::vec3(3, 0, -1));
        for (int i = 0; i < 4; ++i) Step();
        EXPECT_EQ(Progress(), nullptr);
        if (c.StepOut) {
            EXPECT_FALSE(World().GetPool<InteractionObjectNearby>().Has(PlayerId()));
        }

        // Both are put back in either case, so the work can resume under the starting conditions.
        Player->GetTransform()->SetPosition({0, 0.9f, 0});
        Look(console->GetTransform()->Position());
        int frames = 0;
        while (!Finished(console) && frames < 400) {
            Step();
            ++frames;
            if (frames == 1) {
                ASSERT_NE(Progress(), nullptr);
                EXPECT_EQ(Progress()->InteractionTime, 1.0f / 64) << "from 0 again";
            }
        }
        // Had the earlier 4 s been kept, the last second would have taken only 64 frames.
        EXPECT_EQ(frames, 320);
        EXPECT_EQ(Ends->Calls, 1);
        // The record still names this console, so it is dropped before the objects go and nothing
        // carries over into the next case.
        World().GetPool<CameraRaycastData>().Del(PlayerId());
        Remove(Player);
        Remove(console->GetGameObject());
    }
}

TEST_F(Interaction, NothingStartsFromOutsideOnAnObjectNotThePlayersOrOnAFinishedOne) {
    struct Case {
        const char* Name;
        bool Outside;
        bool Goal;
        bool Finished;
    };
    const Case cases[] = {
        {"from outside the trigger", true, true, false},
        {"an object that is not a goal", false, false, false},
        {"a finished object", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // From outside, the eye stands 3 m further back on the same line.
        const glm::vec3 back = c.Outside ? glm::vec3(0, 0, -3) : glm::vec3(0);
        // Moved back, the eye is at z -3 and the trigger begins at z -1.5, yet the console's face
        // is still straight ahead at 4.7 m.
        Camera->GetTransform()->SetPosition(kEye + back);
        InteractionObject* console = Console(kEye + glm::vec3(0, 0, 2), c.Goal);
        // The mark is set directly, without any work, so OnEndEvent must still have no calls at
        // the end.
        if (c.Finished) World().GetPool<FinishInteractionObject>().Add(console->EcsEntity());
        GameObject* player = PlayerAt(glm::vec3(0, 0.9f, 0) + back);
        // Longer than the 320 frames a full interaction takes, so work that went on unseen would
        // have reached OnEndEvent.
        for (int i = 0; i < 400; ++i) {
            Step();
            ASSERT_EQ(Progress(), nullptr) << "frame " << i + 1;
        }
        const CameraRaycastData& ray = World().GetPool<CameraRaycastData>().Get(PlayerId());
        ASSERT_TRUE(EcsFactory::IsValid(ray.Entity));
        // The ray finds the console in every case, so a missed hit cannot be the reason why
        // nothing starts.
        EXPECT_EQ(ray.Entity->PackedEntity.Id, console->EcsEntity()) << "the ray names it all the same";
        EXPECT_EQ(Ends->Calls, 0);
        EXPECT_EQ(Finished(console), c.Finished);
        Remove(player);
        Remove(console->GetGameObject());
    }
}

TEST_F(Interaction, WithTwoOverlappingTriggersTheOneTheRayNamesIsWorkedOn) {
    // The triggers span x -3 to 1 and x -1 to 3, so the player at x 0 stands in both and only the
    // ray can decide.
    InteractionObject* left = Console(kEye + glm::vec3(-1, 0, 2));
    InteractionObject* right = Console(kEye + glm::vec3(1, 0, 2));
    PlayerAt();
    Look(right->GetTransform()->Position());
    Step();
    ASSERT_EQ(World().GetPool<InteractionObjectNearby>().Get(PlayerId()).ListEntities->Entities.size(), 2u);
    ASSERT_NE(Progress(), nullptr);
    EXPECT_EQ(Progress()->Current.Id, right->EcsEntity());
    // With the step above this makes 321 frames, one more than needed. The ray stays on the right
    // console after it is finished, and the left one must not be taken up instead.
    for (int i = 0; i < 320; ++i) Step();
    EXPECT_TRUE(Finished(right));
    EXPECT_FALSE(Finished(left));

    Look(left->GetTransform()->Position());
    Step();
    ASSERT_NE(Progress(), nullptr);
    EXPECT_EQ(Progress()->Current.Id, left->EcsEntity());
}

TEST_F(Interaction, AnEntryWhoseObjectWentIsSkippedEvenWhenItsIdIsTakenAgain) {
    InteractionObject* console = Console();
    // Kept now, because the id is compared after the entity is deleted.
    const int consoleEntity = console->EcsEntity();
    PlayerAt();
    // Leaves the trigger records waiting for the systems, which the test runs itself further down.
    Frame();
    ASSERT_GT(World().GetPool<PhysicTriggerData>().Count(), 0);
    // The console's entity goes before the system runs, and a new goal object takes its id.
    World().DelEntity(consoleEntity);
    GameObject* other = GameObject::Create("Other");
    // Far above the player, so the new object cannot be nearby through a trigger contact of its
    // own.
    other->GetTransform()->SetPosition({0, 50, 0});
    auto* stranger = other->AddComponent<InteractionObject>();
    Collect(other);
    ASSERT_EQ(stranger->EcsEntity(), consoleEntity) << "the fixture needs the id taken again";
    // The new object is a goal too, so a missing mark cannot be what rejects the old entry. Only
    // telling the two entities apart despite their equal id can.
    World().GetPool<PlayerInteractionObject>().Add(consoleEntity);
    Systems->Run();
    EXPECT_FALSE(World().GetPool<InteractionObjectNearby>().Has(PlayerId()));
    ClearEvents();
}

TEST_F(Interaction, TheRayIgnoresTriggersAndAHitWithoutACollectorLeavesTheLastHit) {
    InteractionObject* console = Console();
    PlayerAt();
    // A trigger with a collector of its own stands between the eye and the console.
    GameObject* veil = GameObject::Create("Veil");
    veil->GetTransform()->SetPosition(kEye + glm::vec3(0, 0, 1));
    TriggerChild(veil, "Sheet", {0, 0, 0}, {2, 2, 0.1f});
    Collect(veil);
    Step();
    const CameraRaycastData& ray = World().GetPool<CameraRaycastData>().Get(PlayerId());
    ASSERT_TRUE(EcsFactory::IsValid(ray.Entity));
    EXPECT_EQ(ray.Entity->PackedEntity.Id, console->EcsEntity());
    // The console's centre is 2 m away and its box is 0.6 m deep, which puts the near face at 1.7
    // m. The veil at 1 m would have given less.
    EXPECT_NEAR(ray.RaycastHit.Distance, 1.7f, 1e-3f);

    // A plain box without a collector in front.
    GameObject* crate = Box("Crate", kEye + glm::vec3(0, 0, 0.8f), 0.0f, false, {1, 1, 0.2f});
    // The crate's near face is 0.7 m from the eye, so it blocks the ray to the console.
    Step();
    // Only Entity is cleared, so code that reads RaycastHit must check Entity first or it may use
    // an old hit.
    EXPECT_EQ(ray.Entity, nullptr);
    EXPECT_NEAR(ray.RaycastHit.Distance, 1.7f, 1e-3f) << "the hit stays as it was";
    EXPECT_EQ(ray.RaycastHit.GetCollider(), console->GetGameObject()->GetComponentInChildren<BoxCollider>());
    EXPECT_EQ(Progress(), nullptr) << "looking at the crate stops the work";
    Object::DestroyImmediate(crate);
}

TEST_F(Interaction, OutlinesAreOnForUnfinishedGoalsOnlyAndAppliedOnChange) {
    struct Piece {
        InteractionObject* Object;
        Outline* Shape;
        Outline* ChildShape;
    };
    // The outlines sit on the root and on its Body child, so the checks cover both levels. There
    // is no player in this test: the marks alone decide.
    auto piece = [&](glm::vec3 at, bool goal, bool finished) {
        InteractionObject* object = Console(at, goal);
        if (finished) World().GetPool<FinishInteractionObject>().Add(object->EcsEntity());
        Outline* own = object->GetGameObject()->AddComponent<Outline>();
        Outline* child =
            object->GetGameObject()->GetTransform()->Find("Body")->GetGameObject()->AddComponent<Outline>();
        return Piece{object, own, child};
    };
    const Piece goal = piece({-5, 0, 20}, true, false);
    const Piece other = piece({0, 0, 20}, false, false);
    const Piece done = piece({5, 0, 20}, true, true);
    Step();
    for (Outline* shape : {goal.Shape, goal.ChildShape}) EXPECT_TRUE(shape->Enabled());
    for (Outline* shape : {other.Shape, other.ChildShape, done.Shape, done.ChildShape})
        EXPECT_FALSE(shape->Enabled());

    // Unchanged states are not applied again.
    goal.Shape->SetEnabled(false);
    Step();
    EXPECT_FALSE(goal.Shape->Enabled());
    // The object remembers the state last applied to it, which now differs from the component's
    // own.
    EXPECT_EQ(goal.Object->OutlineEnabled(), std::optional<bool>(true));

    World().GetPool<FinishInteractionObject>().Add(goal.Object->EcsEntity());
    Step();
    // The child's outline is the one to check, since the root's was already switched off by hand.
    EXPECT_FALSE(goal.ChildShape->Enabled()) << "finished: off";
}
