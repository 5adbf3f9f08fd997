// Swimming in water volumes with the engine's physics: the dip and bob of a body that falls in,
// the damping, the band above a surface and below an inverse water's lowest face, the listeners,
// and the contacts that make nothing swim.
#include "SwimmingTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;
using namespace game;
using namespace game::test;
using Status = SwimComponent::SwimStatus;

namespace {

// An empty subclass, so the suite carries a shorter name; the pools, crates and frame stepping
// come from SwimmingTest.
class Swimming : public SwimmingTest {};

}  // namespace

// Follows a free fall into the pool in two parts: 192 frames (3 s) in which the deepest point and
// its frame are recorded, then 64 frames (1 s) in which each height must lie near the surface.
TEST_F(Swimming, ACrateDroppedFromThreeMetresDipsThenRisesAndFloatsAtTheSurface) {
    Pool();
    SwimComponent* crate = Crate("Crate", {0, 3, 0});
    float lowest = 10.0f;
    int lowestFrame = 0;
    for (int frame = 0; frame < 192; ++frame) {
        Step();
        const float y = crate->GetTransform()->Position().y;
        // The strict comparison keeps the first frame of equal lows, so a crate resting at one
        // height does not push lowestFrame later.
        if (y < lowest) {
            lowest = y;
            lowestFrame = frame;
        }
    }
    EXPECT_EQ(Heard(*crate).Enters, 1);
    EXPECT_EQ(Heard(*crate).Leaves, 0);
    // The crate's lower face starts 2.5 above the water. With gravity near 9.8 it gets there after
    // about 0.7 s, or 46 frames, so 96 frames (1.5 s) leave room for the dip but not for a slow
    // sinking.
    EXPECT_LT(lowestFrame, 96) << "the lowest point is the dip soon after the fall";
    // From 3 s on it stays within 0.3 of the surface, above the bottom of its dip.
    float last = 0.0f;
    for (int i = 0; i < 64; ++i) {
        Step();
        last = crate->GetTransform()->Position().y;
        // The assertion stops at the first bad frame, and its number carries on from the 192
        // frames already run.
        ASSERT_LT(std::abs(last), 0.3f) << "frame " << 192 + i;
    }
    // Without this margin of 0.1, a crate that merely slowed down and stopped at its floating
    // height would pass as well.
    EXPECT_LT(lowest, last - 0.1f) << "no dip below where it floats";
    EXPECT_TRUE(crate->IsInWater());
    EXPECT_EQ(crate->BounceUp, glm::vec3(0.0f)) << "the dip is over";
}

// Two crates get the same downward shove, one in the pool and one in the open air, so that the
// loss of speed can be put down to the water. The second half measures the sideways fade at chosen
// frames.
TEST_F(Swimming, ASwimmersOwnVerticalSpeedIsRemovedEachFrameAndItsSidewaysSpeedFadesInHalfASecond) {
    Pool();
    SwimComponent* crate = Crate("Crate", {0, -0.3f, 0});
    SwimComponent* faller = Crate("Faller", {30, 0, 0});  // outside any water, for comparison
    Step(192);
    ASSERT_TRUE(crate->IsInWater());
    // The settled height is measured and not assumed to be 0; after the shove the crate has to
    // come back to this same value.
    const float floating = crate->GetTransform()->Position().y;

    // A shove straight down is gone after one frame: what is left is the pull to the surface.
    Body(*crate).SetVelocity({0, -8, 0});
    // The faller has been dropping for 3 s by now. Setting its speed anew gives both crates the
    // same start for the one frame compared.
    Body(*faller).SetVelocity({0, -8, 0});
    Step();
    EXPECT_LT(std::abs(Body(*crate).Velocity().y), 0.5f);
    // Outside the water the shove survives and one step of gravity is added, so the speed ends
    // slightly beyond -8.
    EXPECT_LT(Body(*faller).Velocity().y, -8.0f);
    Step(192);
    EXPECT_NEAR(crate->GetTransform()->Position().y, floating, 0.02f);

    // 5 m/s sideways loses WaterFriction (10) per second, straight down to zero.
    Body(*crate).SetVelocity({5, 0, 0});
    // 16 frames are 0.25 s, so 5 - 10 * 0.25 = 2.5 is left. A fade in proportion to the speed
    // would fit this point or the end at zero, but hardly both.
    Step(16);
    EXPECT_NEAR(Body(*crate).Velocity().x, 2.5f, 0.2f);
    // 30 frames in total: 5 - 10 * 30 / 64 leaves about 0.31, still clearly above the 0.1 asked
    // for.
    Step(14);
    EXPECT_GT(Body(*crate).Velocity().x, 0.1f) << "gone too early";
    // 32 frames in total are exactly 0.5 s, where 5 - 10 * 0.5 reaches 0.
    Step(2);
    EXPECT_NEAR(Body(*crate).Velocity().x, 0.0f, 1e-3f);
    // Eight more frames would take off another 1.25 if the friction did not stop at zero, and the
    // crate would drift backwards.
    Step(8);
    EXPECT_NEAR(Body(*crate).Velocity().x, 0.0f, 1e-3f) << "never past zero";
}

// Sends a crate into the pool from below and from above at the same speed, and reads the bounce
// vectors straight after the frame in which the enter notice arrives.
TEST_F(Swimming, ABodyComingInRisingGetsNoDipWhileOneComingInFallingDoes) {
    struct Case {
        const char* Name;
        float StartY;
        float SpeedY;
        bool Dips;
    };
    // The pool's bottom is at -3, its surface at 0; gravity is off so the speed is the body's own.
    const Case cases[] = {
        {"rising in through the bottom", -4.2f, 3.0f, false},
        {"falling in through the surface", 1.2f, -3.0f, true},
    };
    // In both cases the crate's leading face starts 0.7 from the pool. At 3 m/s it makes contact
    // after about 0.23 s, or 15 frames.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* pool = Pool();
        SwimComponent* crate = Crate("Crate", {0, c.StartY, 0}, false);
        Body(*crate).SetVelocity({0, c.SpeedY, 0});
        // Limits the wait to 64 frames (1 s). A crate that does not enter ends the loop too, and
        // the assertion after it then reports the failure.
        int frames = 0;
        while (Heard(*crate).Enters == 0 && frames++ < 64) Step();
        ASSERT_EQ(Heard(*crate).Enters, 1);
        if (c.Dips) {
            // For a speed of -3 this is 20 * -3 / 64 * (1 - 3 / 64), about -0.894. It has to be
            // read in the entry frame, because later frames may change the vector.
            EXPECT_NEAR(crate->BounceDown.y, 20.0f * c.SpeedY / 64 * (1 - 3.0f / 64), 0.05f);
            EXPECT_GT(engine::Vec3::SqrMagnitude(crate->BounceUp), 1e-10f);
        } else {
            EXPECT_EQ(crate->BounceDown, glm::vec3(0.0f));
            EXPECT_EQ(crate->BounceUp, glm::vec3(0.0f));
        }
        // Both cases use the same place, so the crate and the pool must go before the next case
        // builds its own.
        Remove(crate->GetGameObject());
        Remove(pool);
    }
}

// Calls CheckWater directly for a pivot placed at chosen heights, with the earlier status given by
// the table. No frame runs between the cases, so each result comes from that one call.
TEST_F(Swimming, TheBandKeepsOnlyASwimmerJustOutsideTheSurfaceOrTheLowestFace) {
    // The normal pool's surface is at 0; the inverse volume (y 10..14) has its lowest face at 10.
    Pool();
    Water("Inverse", {0, 12, 0}, {4, 4, 4}, true);
    // The probe reaches down to the object's own height, so the pivot sits half a metre above it.
    SwimComponent* crate = Crate("Crate", {0, -5, 20}, false, true, 0.5f);
    // The crate waits at z = 20 for this frame, well outside both volumes, which end at z = 5 and
    // z = 2.
    Step();
    struct Case {
        const char* Name;
        float PivotY;
        Status Before;
        Status After;
        bool Inverse;
    };
    // Inside the water the result is Swim even from None. In the band just outside, Swim is kept,
    // while None and Enter both give Enter. Beyond the band the result is None. For the inverse
    // volume, outside means below y = 10. The rows place the edge of the band somewhere between
    // 0.05 and 0.2.
    const Case cases[] = {
        {"0.05 above the surface, swimming", 0.05f, Status::Swim, Status::Swim, false},
        {"0.05 above the surface, not swimming", 0.05f, Status::None, Status::Enter, false},
        {"0.05 above the surface, entering", 0.05f, Status::Enter, Status::Enter, false},
        {"0.05 below the surface", -0.05f, Status::None, Status::Swim, false},
        {"0.2 above the surface", 0.2f, Status::Swim, Status::None, false},
        {"0.05 below the lowest face, swimming", 9.95f, Status::Swim, Status::Swim, true},
        {"0.05 below the lowest face, not swimming", 9.95f, Status::None, Status::Enter, true},
        {"0.05 above the lowest face", 10.05f, Status::None, Status::Swim, true},
        {"0.2 below the lowest face", 9.8f, Status::Swim, Status::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The pivot sits 0.5 above the object, so the object goes 0.5 lower: for a pivot at 0.05
        // it is placed at -0.45.
        crate->GetTransform()->SetPosition({0, c.PivotY - 0.5f, 0});
        // The earlier status is set in the field and also passed as the argument, so that the two
        // agree as CheckWater starts.
        crate->_status = c.Before;
        crate->CheckWater(c.Before);
        EXPECT_EQ(crate->_status, c.After);
        EXPECT_EQ(crate->InverseWater, c.Inverse);
        if (c.After != Status::None) {
            // The level is compared just for the rows that end in water; a result of None makes no
            // promise about it here.
            EXPECT_NEAR(crate->WaterLevel.y, c.Inverse ? 10.0f : 0.0f, 1e-4f);
        }
    }
}

// The crate starts inside the volume, which spans y = 2 to 6, and sinks under gravity to the lower
// face, where it has to stay instead of falling through.
TEST_F(Swimming, InverseWaterHoldsAFallingBodyAtItsLowestFace) {
    Water("Inverse", {0, 4, 0}, {4, 4, 4}, true);  // lowest face at y = 2
    SwimComponent* crate = Crate("Crate", {0, 4.5f, 0});
    Step(192);
    EXPECT_EQ(Heard(*crate).Enters, 1);
    EXPECT_EQ(Heard(*crate).Leaves, 0) << "dropped out under gravity";
    EXPECT_TRUE(crate->IsInWater());
    EXPECT_TRUE(crate->InverseWater);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 2.0f, 0.1f);

    // Pulled a little below the face, it keeps swimming and is brought back up.
    crate->GetTransform()->SetPosition({0, 1.92f, 0});
    // Clearing the speed means that whatever is read after the next frame was produced in that
    // frame.
    Body(*crate).SetVelocity({});
    Step();
    EXPECT_TRUE(crate->IsInWater());
    // The swimming system runs after the physics step, so the speed read here has not yet met the
    // gravity of the next step. Adding that share (gravity / 64) shows that the net movement is
    // still upward.
    EXPECT_GT(Body(*crate).Velocity().y + Physics::Gravity().y / 64, 0.0f) << "not pulled up";
    Step(192);
    EXPECT_TRUE(crate->IsInWater());
    EXPECT_NEAR(crate->GetTransform()->Position().y, 2.0f, 0.02f);
    EXPECT_EQ(Heard(*crate).Leaves, 0);
}

// The pools span x = -5 to 5 and 1 to 11, so a crate at x = 3 lies in both. Each case takes away
// one water, checks that no leave notice comes, then takes away the other.
TEST_F(Swimming, TheListenersHearOneEnterAndOneLeaveOnceTheLastVolumeIsGone) {
    struct Case {
        const char* Name;
        std::function<void(SwimComponent&, GameObject&a, GameObject&b)> LeaveFirst, LeaveLast;
    };
    const Case cases[] = {
        {"leaving two overlapping pools one after the other",
         [](SwimComponent& crate, GameObject&, GameObject&) {
             crate.GetTransform()->SetPosition({-4, -0.5f, 0});  // only in the first pool
         },
         [](SwimComponent& crate, GameObject&, GameObject&) {
             // x = -30 is outside both pools, so this ends the last contact by moving the body,
             // while the other case ends it by destroying the volume.
             crate.GetTransform()->SetPosition({-30, -0.5f, 0});
         }},
        {"both pools destroyed with the body inside",
         [](SwimComponent&, GameObject&, GameObject& b) { Object::Destroy(&b); },
         [](SwimComponent&, GameObject& a, GameObject&) { Object::Destroy(&a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* a = Pool("Pool A", {0, -1.5f, 0});
        GameObject* b = Pool("Pool B", {6, -1.5f, 0});
        // The second case destroys the pools itself. These references can be asked afterwards
        // whether a pool still exists, which the raw pointers cannot tell.
        const ObjRef<GameObject> poolA(a), poolB(b);
        SwimComponent* crate = Crate("Crate", {3, -0.5f, 0}, false);
        crate->GetGameObject()->AddComponent<SwimCounter>();  // a second listener on the same object
        Step(4);
        ASSERT_TRUE(HasInWater(*crate));
        EXPECT_EQ(World().GetPool<InWater>().Get(crate->EcsEntity()).Waters.size(), 2u);
        // Crate adds one counter itself, so this list holds two, and the checks below show that
        // both are notified equally.
        const std::vector<SwimCounter*> listeners = crate->GetGameObject()->GetComponents<SwimCounter>();
        for (SwimCounter* heard : listeners) EXPECT_EQ(heard->Enters, 1);

        c.LeaveFirst(*crate, *a, *b);
        Step(4);
        ASSERT_TRUE(HasInWater(*crate));
        EXPECT_EQ(World().GetPool<InWater>().Get(crate->EcsEntity()).Waters.size(), 1u);
        EXPECT_TRUE(crate->IsInWater());
        for (SwimCounter* heard : listeners) EXPECT_EQ(heard->Leaves, 0);

        c.LeaveLast(*crate, *a, *b);
        Step(4);
        EXPECT_FALSE(HasInWater(*crate));
        EXPECT_FALSE(crate->IsInWater());
        for (SwimCounter* heard : listeners) {
            EXPECT_EQ(heard->Enters, 1);
            EXPECT_EQ(heard->Leaves, 1);
        }
        for (const ObjRef<GameObject>& pool : {poolA, poolB})
            if (GameObject* left = pool.Get()) Remove(left);
        Remove(crate->GetGameObject());
        Step();
    }
}

// Switching the object off must not count as leaving the water, but the loss of the water must
// still be reported to the inactive object, or it would keep a stale swimming state.
TEST_F(Swimming, ASwitchedOffSwimmerIsLeftAloneButHearsThatItsLastWaterWentAway) {
    GameObject* pool = Pool();
    SwimComponent* crate = Crate("Crate", {0, -0.5f, 0}, false);
    Step(4);
    ASSERT_TRUE(crate->IsInWater());
    crate->GetGameObject()->SetActive(false);
    Step(4);
    EXPECT_TRUE(crate->IsInWater());
    // The crate still lies inside the pool, so being inactive for four frames must bring no leave
    // notice.
    EXPECT_EQ(Heard(*crate).Leaves, 0);
    Object::Destroy(pool);
    Step(2);
    EXPECT_FALSE(HasInWater(*crate));
    EXPECT_FALSE(crate->IsInWater());
    EXPECT_EQ(Heard(*crate).Leaves, 1);
}

// Each case builds a body whose contact lacks one condition for swimming, then checks over 16
// frames that it gets no InWater, no enter notice and no movement.
TEST_F(Swimming, ContactsThatMakeNothingSwim) {
    struct Case {
        const char* Name;
        std::function<GameObject*()> Make;
    };
    const Case cases[] = {
        {"a kinematic body",
         [this] {
             return Crate("Kinematic", {0, -0.5f, 0}, false, true)->GetGameObject();
         }},
        {"a body that reaches the water only with a trigger collider",
         [this] {
             // The crate's solid box stays at y = 2.5 to 3.5, clear of the pool. The trigger child
             // hangs 3.5 lower and covers -1 to 0, so it alone touches the water.
             SwimComponent* crate = Crate("Probe", {0, 3, 0}, false);
             GameObject* feeler = GameObject::Create("Feeler");
             feeler->GetTransform()->SetParent(crate->GetTransform(), false);
             feeler->GetTransform()->SetLocalPosition({0, -3.5f, 0});
             feeler->AddComponent<BoxCollider>()->SetIsTrigger(true);
             return crate->GetGameObject();
         }},
        {"a body in a volume that is not on the water layer",
         [this] {
             // This volume spans y = 18 to 22, far above the pool, so the crate at 19 is in
             // contact with nothing but the layer 0 box.
             Water("Dry", {0, 20, 0}, {4, 4, 4}, false, 0);
             return Crate("Dry crate", {0, 19, 0}, false)->GetGameObject();
         }},
        {"a body without a SwimComponent",
         [this] {
             GameObject* crate = Box("Plain", {0, -0.5f, 0}, 10.0f);
             // Box is not given a counter here, so one is added by hand; the check on Enters below
             // dereferences it without a test.
             crate->AddComponent<SwimCounter>();
             Collect(crate);
             return crate;
         }},
    };
    Pool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* object = c.Make();
        const glm::vec3 start = object->GetTransform()->Position();
        Step(16);
        auto* collector = object->GetComponent<CollisionCollector>();
        // The entity is taken from the collector because the last case has no SwimComponent to
        // ask.
        EXPECT_FALSE(World().GetPool<InWater>().Has(collector->EcsEntity()));
        EXPECT_EQ(object->GetComponent<SwimCounter>()->Enters, 0);
        if (auto* swimmer = object->GetComponent<SwimComponent>()) {
            EXPECT_EQ(swimmer->_status, Status::None);
        }
        // Exact equality works for the crates because they are made without gravity, so even a
        // small push from the water would show.
        EXPECT_EQ(object->GetTransform()->Position(), start) << "the water moved it";
        Remove(object);
    }
}

// Two kinds of incomplete setup, each checked for the exact error text and for how often it is
// logged. Comparing whole lists of messages also catches extra lines.
TEST_F(Swimming, BadContentIsToldOnceAndSwimsNot) {
    {
        SCOPED_TRACE("a swimmer without a rigid body");
        Pool();
        LogCapture capture;
        GameObject* loose = GameObject::Create("Loose");
        loose->AddComponent<BoxCollider>();
        loose->AddComponent<SwimComponent>();
        Collect(loose);  // the collector gives it a kinematic body of its own
        Step(8);
        EXPECT_EQ(
            capture.Texts(LogLevel::Error),
            std::vector<std::string>{"SwimComponent on Loose: no Rigidbody on its object; it does not swim"});
        EXPECT_FALSE(World().GetPool<InWater>().Has(loose->GetComponent<SwimComponent>()->EcsEntity()));
    }
    {
        SCOPED_TRACE("a water volume without a collector");
        // This volume covers x = 35 to 45, away from the pool that the first block leaves in the
        // scene.
        GameObject* bare = Water("Bare", {40, -1.5f, 0}, {10, 3, 10}, false, kWaterLayer, false);
        LogCapture capture;
        SwimComponent* crate = Crate("Crate", {40, -0.5f, 0}, false);
        SwimComponent* other = Crate("Other", {42, -0.5f, 0}, false);
        Step(8);
        EXPECT_FALSE(HasInWater(*crate));
        EXPECT_FALSE(crate->IsInWater());
        EXPECT_EQ(World().GetPool<PhysicTriggerData>().Count(), 0);
        // One line for the volume, however many bodies touch it.
        const std::vector<std::string> told{
            "Water volume Bare has no CollisionCollector: nothing swims in it (first touched by Crate)"};
        EXPECT_EQ(capture.Texts(LogLevel::Error), told);
        // Leaving and coming back does not say it again.
        for (SwimComponent* s : {crate, other}) s->GetTransform()->SetPosition({40, 30, 0});
        // Two frames high above the volume end the contacts, so the return is a new touch that
        // could trigger the message again.
        Step(2);
        for (SwimComponent* s : {crate, other}) s->GetTransform()->SetPosition({40, -0.5f, 0});
        Step(2);
        EXPECT_EQ(capture.Texts(LogLevel::Error), told);
        // Another such volume is told of in its own line.
        GameObject* second = Water("Bare 2", {60, -1.5f, 0}, {10, 3, 10}, false, kWaterLayer, false);
        crate->GetTransform()->SetPosition({60, -0.5f, 0});
        Step(2);
        // The capture still holds the line about the first volume, so a total of 2 means exactly
        // one new line.
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 2u);
        EXPECT_FALSE(HasInWater(*crate));
        Remove(bare);
        Remove(second);
    }
}

// The pivot is a child 0.4 above the object, so when it floats at the surface the object hangs
// about 0.4 below it.
TEST_F(Swimming, AWaterPivotChildAndNotTheObjectSettlesAtTheSurface) {
    Pool();
    SwimComponent* crate = Crate("Crate", {0, 1, 0}, true, false, 0.4f);
    Step(256);
    ASSERT_TRUE(crate->IsInWater());
    const float pivot = crate->WaterPivotPoint().y;
    EXPECT_LT(std::abs(pivot), 0.3f);
    EXPECT_NEAR(crate->GetTransform()->Position().y, pivot - 0.4f, 1e-4f);
    // With the pivot less than 0.3 from the surface, the object is below 0.3 - 0.4 = -0.1. A crate
    // floating by its own position would be near 0 and fail.
    EXPECT_LT(crate->GetTransform()->Position().y, -0.1f) << "the object itself floats at the surface";
}
