// Tube rides on a small world: two linked tubes, each with its four dolly cameras, its in and out
// views and an exit point, and a player whose camera ray is set by hand; the tube system runs
// after each 1/64 s frame.
#include "game/GameTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Math.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/player/Player.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/ecs/PackedEntityHolders.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/tubes/TubePortal.h"
#include "game/world/tubes/TubePortalSystem.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace game;

namespace {

// Runs the systems in the frame's update, where the mode's entry runs them.
class SystemsRunner : public Component {
public:
    // Borrowed from the fixture, which owns the systems and sets this back to null before it frees
    // them.
    EcsSystems* Systems = nullptr;
    void Update() override {
        if (Systems) Systems->Run();
    }
};

// A test writes the player's ray component, advances frames with Run, and reads the outcome from
// the tag pools, the camera priorities and the path positions. One frame is 1/64 s, so 64 frames
// are one second and a ride of two 2 s phases takes 256 frames.
class Tubes : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Write("GameSettings.json", R"({"$type": "GameSettings"})");
        BootEmpty();
        auto shared = std::make_shared<HideAndSeekSharedData>();
        shared->gameType = GameType::HIDE;
        // Keeps a plain pointer beside the shared one, so that a test can switch the role between
        // cases while the systems stay as they are.
        Shared = shared.get();
        Facade::SharedData = shared;
        World = EcsWorld::Create();
        Systems = std::make_unique<EcsSystems>(World);
        Systems->Add<TubePortalSystem>();
        // Init comes before any tube or player exists, so the system has to pick up entities that
        // are registered later.
        Systems->Init();
        GameObject::Create("Systems")->AddComponent<SystemsRunner>()->Systems = Systems.get();
        A = MakeTube("TubeA", {0, 0, 3});
        B = MakeTube("TubeB", {20, 0, 3});
        A->linkedTube = B;
        B->linkedTube = A;
        PlayerEntity = MakePlayer();
    }
    void TearDown() override {
        // The time scale is global, so a test that stops while paused would otherwise leave later
        // tests with time standing still.
        Time::SetTimeScale(1.0f);
        // The runner objects are still there at this point. Clearing their pointers first means no
        // later Update can reach the systems freed on the next line.
        for (SystemsRunner* runner : Object::FindObjectsOfType<SystemsRunner>()) runner->Systems = nullptr;
        Systems.reset();
        World.reset();
        GameTest::TearDown();
    }

    TubePortal* MakeTube(const std::string& name, glm::vec3 position) {
        GameObject* root = GameObject::Create(name);
        root->GetTransform()->SetPosition(position);
        auto child = [root](const std::string& part) {
            GameObject* o = GameObject::Create(part);
            // Passing false keeps the child's local values, so the offsets set below are relative
            // to the tube. The exit of tube B at (20, 0, 3) lands at (20, 0, 1) with a yaw of 90
            // degrees.
            o->GetTransform()->SetParent(root->GetTransform(), false);
            return o;
        };
        TubePortal* tube = root->AddComponent<TubePortal>();
        GameObject* exit = child("Exit");
        exit->GetTransform()->SetLocalPosition({0, 0, -2});
        exit->GetTransform()->SetLocalEulerAngles({0, 90, 0});
        tube->exitPoint = exit->GetTransform();
        tube->inGO = child("In");
        tube->outGO = child("Out");
        // Pairs of member pointer and child name let one loop build the four cameras. They start
        // at priority 0, so a raised priority can only come from a ride, and each gets a path of
        // its own. The paths are given no points here, which is why the tests compare PathPosition
        // and not where a camera stands.
        for (auto [field, part] : {std::pair{&TubePortal::inVC, "InVC"}, std::pair{&TubePortal::inTargetVC, "InTargetVC"},
                                   std::pair{&TubePortal::outVC, "OutVC"}, std::pair{&TubePortal::outTargetVC, "OutTargetVC"}}) {
            GameObject* o = child(part);
            VirtualCamera* camera = o->AddComponent<VirtualCamera>();
            camera->Priority = 0;
            camera->Path = o->AddComponent<DollyPath>();
            tube->*field = camera;
        }
        // Registering gives the tube the entity that Look later packs into the ray. It comes last,
        // when the cameras, views and exit point are in place; the link to the other tube is set
        // afterwards by the caller.
        EcsFactory::RegisterInEcs(root, *World);
        return tube;
    }
    int MakePlayer() {
        GameObject* object = GameObject::Create("Player");
        object->AddComponent<Player>();
        object->AddComponent<FPSCameraHolder>();
        EcsFactory::RegisterInEcs(object, *World);
        PlayerObject = object;
        return object->GetComponent<Player>()->EcsEntity();
    }
    // The player's camera ray rests on the tube at that distance.
    void Look(const TubePortal& tube, float distance) {
        // The component is reused when the player already has one, so Look can be called again to
        // change the target or the distance.
        CameraRaycastData& ray = World->GetPool<CameraRaycastData>().Has(PlayerEntity)
                                     ? World->GetPool<CameraRaycastData>().Get(PlayerEntity)
                                     : World->GetPool<CameraRaycastData>().Add(PlayerEntity);
        ray.Entity = std::make_shared<CustomPackedEntityWithWorld>(tube.EcsEntity(), *World);
        ray.RaycastHit.Distance = distance;
    }
    // Needs an earlier Look, since it expects the component to exist. The component stays with its
    // old distance but without an entity, which counts as looking at nothing.
    void LookAway() { World->GetPool<CameraRaycastData>().Get(PlayerEntity).Entity.reset(); }
    void Run(int frames = 1) { Frame(frames); }
    bool Riding() { return World->GetPool<InTubePortal>().Has(PlayerEntity); }
    template <class T>
    bool Tagged() { return World->GetPool<T>().Has(PlayerEntity); }
    // Starts a ride from 3 m and stops looking, so that only the ride runs.
    void StartRide() {
        Look(*A, 3.0f);
        Run();
        // A failed ASSERT leaves this helper but not the test that called it, so the calling test
        // still runs on.
        ASSERT_TRUE(Riding());
        LookAway();
    }
    void ExpectRestored() {
        // Both tubes are checked because a ride uses the in camera of the entry tube and the out
        // camera and views of the linked one. Both must still exist when this is called.
        for (TubePortal* tube : {A, B}) {
            EXPECT_EQ(tube->inVC->Priority, 0) << tube->GetGameObject()->Name();
            EXPECT_EQ(tube->outVC->Priority, 0) << tube->GetGameObject()->Name();
            EXPECT_TRUE(tube->inGO->ActiveSelf()) << tube->GetGameObject()->Name();
            EXPECT_FALSE(tube->outGO->ActiveSelf()) << tube->GetGameObject()->Name();
        }
    }

    HideAndSeekSharedData* Shared = nullptr;
    std::shared_ptr<EcsWorld> World;
    std::unique_ptr<EcsSystems> Systems;
    TubePortal* A = nullptr;
    TubePortal* B = nullptr;
    int PlayerEntity = -1;
    ObjRef<GameObject> PlayerObject;
};

struct StartCase {
    const char* Name;
    GameType Role;
    float Distance;
    bool Rides;
};

}  // namespace

// The cases share one world and one player. Together they pin the limit as inclusive at 5 m, and
// show that a short distance does not help the seeking role.
TEST_F(Tubes, ASurvivorLookingAtATubeFromFiveMetresRidesFromFiveAndAHalfNotAndTheMonsterNever) {
    for (const StartCase& c : {StartCase{"survivor at 5 m", GameType::HIDE, 5.0f, true},
                               StartCase{"survivor at 5.5 m", GameType::HIDE, 5.5f, false},
                               StartCase{"monster at 1 m", GameType::SEEK, 1.0f, false}}) {
        SCOPED_TRACE(c.Name);
        Shared->gameType = c.Role;
        Look(*A, c.Distance);
        Run();
        // The first phase begins at once, so the tag is there before the next frame.
        EXPECT_EQ(Riding(), c.Rides);
        EXPECT_EQ(Tagged<PlayerInVehicle>(), c.Rides);
        EXPECT_EQ(Tagged<DisableTarget>(), c.Rides);
        EXPECT_EQ(A->inVC->Priority, c.Rides ? 100 : 0);
        if (c.Rides) {
            LookAway();
            // Lets the ride run its full 256 frames before the next case, which would otherwise
            // find the player still tagged and fail. Looking away first keeps a new ride from
            // starting at the end.
            Run(256);
            ASSERT_FALSE(Riding());
        }
    }
}

TEST_F(Tubes, ARideOfTwoSecondPhasesEndsFourSecondsLaterAtTheLinkedExitFacingAlongIt) {
    A->moveTime = 2.0f;
    StartRide();
    EXPECT_FALSE(A->inVC->PreviousStateIsValid());  // no brain ran: the cut is still owed
    EXPECT_FLOAT_EQ(A->inVC->PathPosition, 0.0f);
    EXPECT_FLOAT_EQ(A->inTargetVC->PathPosition, 0.01f);
    Run(64);  // half of phase one
    // Phase one covers the first half of the path: 64 frames are 1 s of 2 s, and half of 0.5 is
    // 0.25. The target camera runs 0.01 ahead.
    EXPECT_NEAR(A->inVC->PathPosition, 0.25f, 1e-6f);
    EXPECT_NEAR(A->inTargetVC->PathPosition, 0.26f, 1e-6f);
    EXPECT_TRUE(Tagged<PlayerInVehicle>());
    EXPECT_TRUE(Tagged<DisableTarget>());
    Run(64);  // phase one ends and phase two begins in the same frame
    EXPECT_EQ(A->inVC->Priority, 0);
    EXPECT_EQ(B->outVC->Priority, 100);
    EXPECT_FALSE(B->inGO->ActiveSelf());
    EXPECT_TRUE(B->outGO->ActiveSelf());
    // Phase two takes over at the middle of the linked tube's out path and covers 0.5 to 1, so one
    // second later it stands at 0.75.
    EXPECT_FLOAT_EQ(B->outVC->PathPosition, 0.5f);
    EXPECT_FLOAT_EQ(B->outTargetVC->PathPosition, 0.51f);
    EXPECT_FALSE(B->outVC->PreviousStateIsValid());
    EXPECT_FALSE(B->outTargetVC->PreviousStateIsValid());
    Run(64);
    EXPECT_NEAR(B->outVC->PathPosition, 0.75f, 1e-6f);
    EXPECT_NEAR(B->outTargetVC->PathPosition, 0.76f, 1e-6f);
    // With the three runs of 64 this makes 255 frames, one short of the 256 in four seconds.
    Run(63);
    EXPECT_TRUE(Riding()) << "one frame before four seconds";
    Run(1);
    EXPECT_FALSE(Riding());
    EXPECT_FALSE(Tagged<PlayerInVehicle>());
    EXPECT_FALSE(Tagged<DisableTarget>());
    const Transform* exit = B->exitPoint.Get();
    const Transform* player = PlayerObject->GetTransform();
    EXPECT_LT(glm::distance(player->Position(), exit->Position()), 1e-5f);
    EXPECT_LT(glm::distance(player->Forward(), exit->Forward()), 1e-5f);
    // The camera holder keeps its own target angles in degrees. They must match the exit's yaw of
    // 90 as well as the player's transform.
    const glm::vec3 target = PlayerObject->GetComponent<FPSCameraHolder>()->TargetRotation();
    EXPECT_NEAR(target.y, 90.0f, 1e-3f);
    ExpectRestored();
}

TEST_F(Tubes, APausedGamePausesTheRide) {
    StartRide();
    Run(100);
    Time::SetTimeScale(0.0f);
    Run();  // shows the time gathered up to the pause
    const float before = A->inVC->PathPosition;
    Run(300);
    EXPECT_FLOAT_EQ(A->inVC->PathPosition, before);
    EXPECT_TRUE(Riding());
    Time::SetTimeScale(1.0f);
    // The 100 frames before the pause and these 155 make 255, so the ride ends on the next frame.
    // The paused frames in between count for nothing.
    Run(155);
    EXPECT_TRUE(Riding());
    Run(1);
    EXPECT_FALSE(Riding());
}

TEST_F(Tubes, ASecondRideCannotStartDuringARide) {
    Look(*A, 3.0f);
    Run();
    ASSERT_TRUE(Riding());
    Run(64);  // still looking at the tube
    EXPECT_NEAR(A->inVC->PathPosition, 0.25f, 1e-6f);  // one ride only: no restart at 0
}

TEST_F(Tubes, APlayerGoneMidRideEndsItWithTheViewsRestoredAndTheEntityUntouched) {
    StartRide();
    // Phase one takes 128 frames, so this is 22 frames into phase two, with 106 still to go.
    Run(150);  // in phase two
    ASSERT_EQ(B->outVC->Priority, 100);
    World->DelEntity(PlayerEntity);
    Run();
    ExpectRestored();
    const float frozen = B->outVC->PathPosition;
    // More than the 106 frames the ride had left, so a ride that was still running would have
    // moved the camera by now.
    Run(200);
    EXPECT_FLOAT_EQ(B->outVC->PathPosition, frozen);
    EXPECT_FALSE(World->GetPool<InTubePortal>().Has(PlayerEntity));
}

TEST_F(Tubes, TheEntryTubeGoingMidRideRestoresWhatStillExistsAndFreesThePlayer) {
    StartRide();
    Run(150);
    ASSERT_FALSE(B->inGO->ActiveSelf());
    Object::Destroy(A->GetGameObject());
    Run();
    // Tube B is checked by hand because ExpectRestored would also read tube A, which has just been
    // destroyed. The player still exists here, so its tags have to be gone too.
    EXPECT_EQ(B->outVC->Priority, 0);
    EXPECT_TRUE(B->inGO->ActiveSelf());
    EXPECT_FALSE(B->outGO->ActiveSelf());
    EXPECT_FALSE(Riding());
    EXPECT_FALSE(Tagged<PlayerInVehicle>());
    EXPECT_FALSE(Tagged<DisableTarget>());
}

// True means the part is left in place; each case takes away one of the three.
struct BadTubeCase {
    const char* Name;
    bool Link;
    bool OwnExit;
    bool LinkedExit;
};

TEST_F(Tubes, ATubeWithoutItsLinkOrExitPointNeverStartsARideAndSaysSoOnce) {
    for (const BadTubeCase& c : {BadTubeCase{"no linked tube", false, true, true},
                                 BadTubeCase{"no exit point", true, false, true},
                                 BadTubeCase{"linked tube without exit point", true, true, false}}) {
        SCOPED_TRACE(c.Name);
        TubePortal* entry = MakeTube(std::string("Bad ") + c.Name, {0, 0, 3});
        TubePortal* other = MakeTube(std::string("Other ") + c.Name, {20, 0, 3});
        if (c.Link) entry->linkedTube = other;
        if (!c.OwnExit) entry->exitPoint = nullptr;
        if (!c.LinkedExit) other->exitPoint = nullptr;
        // Created anew for each case, so the count below covers just the tube of that case.
        LogCapture log;
        Look(*entry, 3.0f);
        // The look is held for five frames, so a message repeated on each frame would be counted
        // five times instead of once.
        Run(5);
        EXPECT_FALSE(Riding());
        EXPECT_EQ(entry->inVC->Priority, 0);
        int lines = 0;
        for (const std::string& text : log.Texts(LogLevel::Error))
            if (text.find("TubePortal") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1);
    }
}
