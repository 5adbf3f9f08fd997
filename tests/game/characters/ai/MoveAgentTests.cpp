// The two movers driven as behaviours drive them: MoveAgent over a baked mesh with real bodies,
// MoveAgentSpace in open air, at exact 1/64 s frames.
#include "../../../engine/nav/NavTestSupport.h"

#include "game/characters/ai/MoveAgent.h"
#include "game/characters/ai/MoveAgentSpace.h"
#include "game/characters/units/TransformRotator.h"

#include "engine/scene/Math.h"

#include <algorithm>
#include <functional>

namespace game::test {
namespace {

using engine::GameObject;
using engine::NavAgent;

// Puts walkers and flyers in a navigation test world and checks where they are, how fast they go
// and which way they face after counted frames. SetUp lays only the ground; a test with walkers
// bakes the mesh itself, after adding any wall. Walkers then get one frame before they are given
// targets. Run repeats the move request ahead of each frame and can sample after it, which is how
// the tests collect extremes such as the top speed or the closest approach.
class MoveAgentTest : public engine::test::NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        NavGround();
    }
    // A ground unit: body, NavAgent, MoveAgent, then its rotator (the mover steps first).
    MoveAgent* Unit(const std::string& name, glm::vec3 position, float radius = 0.4f) {
        NavAgent* nav = Walker(name, position, 3.5f, radius);
        auto* agent = nav->GetGameObject()->AddComponent<MoveAgent>();
        auto* rotator = nav->GetGameObject()->AddComponent<TransformRotator>();
        rotator->_speed = 4.0f;
        agent->_transformRotator = rotator;
        return agent;
    }
    // Has no NavAgent, so tests with only flyers bake no mesh. The mover is added before the
    // rotator, as for a ground unit.
    MoveAgentSpace* Flyer(glm::vec3 position, float speed) {
        GameObject* o = GameObject::Create("Flyer");
        o->GetTransform()->SetPosition(position);
        auto* agent = o->AddComponent<MoveAgentSpace>();
        auto* rotator = o->AddComponent<TransformRotator>();
        rotator->_speed = 2.0f;
        agent->_transformRotator = rotator;
        agent->SetSpeed(speed);
        return agent;
    }
    // Frames in which `drive` runs first, as a behaviour's update would; `check` sees each frame.
    void Run(int frames, const std::function<void()>& drive, const std::function<void()>& check = {}) {
        // The order is request, frame, check: a request can act in the frame that follows it, and
        // the check sees the result of that frame. Either function may be empty.
        for (int i = 0; i < frames; ++i) {
            if (drive) drive();
            Frame();
            if (check) check();
        }
    }
    // Taken from the rigidbody, so it measures how the body really moves, not the speed the agent
    // was given; vertical motion is left out.
    static float Speed(const MoveAgent* agent) { return HorizontalSpeed(agent->GetComponent<engine::Rigidbody>()); }
};

TEST_F(MoveAgentTest, ALockedAgentOfEitherKindIgnoresMoveRequestsForASecond) {
    BakeNav();
    MoveAgent* walker = Unit("Walker", {0.0f, 0.0f, 0.0f});
    MoveAgentSpace* flyer = Flyer({0.0f, 5.0f, 0.0f}, 5.0f);
    Frame();
    // Both movers get a target 6 units away through the shared interface, so the lock is what
    // keeps them in place.
    for (AMoveAgent* agent : std::initializer_list<AMoveAgent*>{walker, flyer}) {
        agent->SetIsLocked(true);
        agent->SetTargetPosition(agent->GetTransform()->Position() + glm::vec3(6.0f, 0.0f, 0.0f));
    }
    // 64 frames of 1/64 s make one second, in which an unlocked flyer at speed 5 would cover 5
    // units.
    Run(64, [&] {
        walker->MoveToTargetPosition();
        flyer->MoveToTargetPosition();
    });
    // The walker is a physics body and gets a small tolerance; the flyer below must not have moved
    // at all.
    EXPECT_LT(Horizontal(walker->GetPosition(), {0.0f, 0.0f, 0.0f}), 0.01f);
    EXPECT_FALSE(walker->IsMoved());
    EXPECT_EQ(flyer->GetPosition(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_FALSE(flyer->IsMoved());
}

TEST_F(MoveAgentTest, StopMoveLeavesTheTargetWhereTheAgentStoodAndStopsIt) {
    BakeNav();
    MoveAgent* walker = Unit("Walker", {-6.0f, 0.0f, 0.0f});
    MoveAgentSpace* flyer = Flyer({0.0f, 5.0f, 0.0f}, 5.0f);
    Frame();
    walker->SetTargetPosition({6.0f, 0.0f, 0.0f});
    flyer->SetTargetPosition({0.0f, 5.0f, 20.0f});
    // Half a second: the flyer covers about 2.5 of its 20 units, so both are stopped well short of
    // their targets.
    Run(32, [&] {
        walker->MoveToTargetPosition();
        flyer->MoveToTargetPosition();
    });
    for (AMoveAgent* agent : std::initializer_list<AMoveAgent*>{walker, flyer}) {
        // Read before StopMove, which replaces the target with this position.
        const glm::vec3 stoodAt = agent->GetTransform()->Position();
        agent->StopMove();
        EXPECT_EQ(agent->TargetPosition(), stoodAt);
    }
    // No frame has run since StopMove, so the flyer must halt at once. The walker may slow down:
    // its speed is only checked after the 48 frames.
    const glm::vec3 flyerStop = flyer->GetPosition();
    Frame(48);
    EXPECT_EQ(flyer->GetPosition(), flyerStop);
    EXPECT_FALSE(walker->IsMoved());
    EXPECT_LT(Speed(walker), 0.01f);
}

TEST_F(MoveAgentTest, AFlyerAdvancesItsSpeedPerFrameAlongItsForwardAndTurnsToATargetBehindIt) {
    MoveAgentSpace* flyer = Flyer({0.0f, 5.0f, 0.0f}, 5.0f);
    flyer->SetTargetPosition({0.0f, 5.0f, -10.0f});
    // Asked once, outside the loop: a flyer keeps going on a single request.
    flyer->MoveToTargetPosition();
    // Over these 0.75 s the heading has to swing more than 60 degrees from +Z, since the forward z
    // must end below 0.5 (cos 60).
    for (int frame = 0; frame < 48; ++frame) {
        const glm::vec3 from = flyer->GetPosition();
        // Read before the frame: the step has to follow the heading held at its start, not the one
        // after this frame's turn.
        const glm::vec3 forward = flyer->GetForward();
        Frame();
        const glm::vec3 step = flyer->GetPosition() - from;
        ASSERT_NEAR(engine::Vec3::Magnitude(step), 5.0f / 64.0f, 1e-5f) << "frame " << frame;
        // The dot product of two unit vectors; this bound allows about a quarter of a degree
        // between them.
        ASSERT_GT(glm::dot(step / engine::Vec3::Magnitude(step), forward), 1.0f - 1e-5f) << "frame " << frame;
    }
    // It has turned well away from +Z towards the target, and keeps flying.
    EXPECT_LT(flyer->GetForward().z, 0.5f);
    EXPECT_TRUE(flyer->IsMoved());
}

TEST_F(MoveAgentTest, AFlyerKeepsItsHeadingWhenTheLookDirectionIsDegenerate) {
    // The distance of one frame, 0.078125, flown along +Z because a new flyer has no rotation.
    const float step = 5.0f / 64.0f;
    struct Case {
        const char* Name;
        glm::vec3 Target;  // relative to where the flyer is after its first step
    };
    for (const Case& c : {Case{"target on the flyer", {0.0f, 0.0f, 0.0f}}, Case{"straight above", {0.0f, 10.0f, 0.0f}},
                          Case{"straight below", {0.0f, -3.0f, 0.0f}}}) {
        SCOPED_TRACE(c.Name);
        MoveAgentSpace* flyer = Flyer({0.0f, 5.0f, 0.0f}, 5.0f);
        // Targets are placed around the point reached after the first step, so the direction to
        // them is zero or purely vertical just when the flyer would work out where to turn.
        flyer->SetTargetPosition(glm::vec3(0.0f, 5.0f, step) + c.Target);
        flyer->MoveToTargetPosition();
        Frame();
        // No turn may even have been requested; the rotation check below would allow a tiny one.
        EXPECT_FALSE(flyer->TransformRotator()->IsRotate());
        const glm::quat rotation = flyer->GetTransform()->Rotation();
        EXPECT_NEAR(engine::Quat::Angle(rotation, engine::Quat::Identity()), 0.0f, 1e-3f);
        EXPECT_NEAR(flyer->GetPosition().z, step, 1e-6f);
        // Removes this flyer before the next case creates one at the same place.
        GameObject::DestroyImmediate(flyer->GetGameObject());
    }
}

TEST_F(MoveAgentTest, AGroundAgentWalksRoundAWallToItsFarSideNeverAboveItsSpeed) {
    // Added before the bake so that the mesh leaves it out. Centred on x = 0 and 12 long, it
    // reaches from -6 to 6, between the start at z = -3 and the target at z = 3.
    Wall({0.0f, 0.0f, 0.0f}, 12.0f);
    BakeNav();
    MoveAgent* walker = Unit("Walker", {0.0f, 0.0f, -3.0f});
    Frame();
    walker->SetSpeed(3.0f);
    const glm::vec3 target{0.0f, 0.0f, 3.0f};
    walker->SetTargetPosition(target);
    float fastest = 0.0f, widest = 0.0f;
    // Twelve seconds at speed 3 allow 36 units; the way round an end is roughly 14.
    Run(64 * 12, [&] { walker->MoveToTargetPosition(); },
        [&] {
            // Sampled each frame, so a brief burst above the limit is caught as well.
            fastest = std::max(fastest, Speed(walker));
            widest = std::max(widest, std::abs(walker->GetPosition().x));
        });
    // Arrival means being within EndReachedDistance, not on the exact point, so the walker may
    // stop short by that much.
    EXPECT_LE(Horizontal(walker->GetPosition(), target), walker->AI()->EndReachedDistance + 1e-3f);
    EXPECT_TRUE(walker->IsNearTarget());
    EXPECT_LE(fastest, 3.0f + 1e-3f);
    EXPECT_GT(widest, 6.0f);  // round an end of the wall, not through it
}

TEST_F(MoveAgentTest, AUnitFacesWhereItWalksUnlessARotatorTurnsIt) {
    BakeNav();
    MoveAgent* walker = Unit("Walker", {-8.0f, 0.0f, 0.0f});
    Frame();
    walker->SetTargetPosition({8.0f, 0.0f, 0.0f});
    Run(64, [&] { walker->MoveToTargetPosition(); });
    EXPECT_GT(walker->GetForward().x, 0.95f);

    // A behaviour faces it backwards every frame while it still walks on.
    const glm::quat back = engine::Quat::LookRotation({-1.0f, 0.0f, 0.0f});
    // The rotation is set again each frame alongside the move request, so the two compete for the
    // facing throughout the second.
    Run(64, [&] {
        walker->MoveToTargetPosition();
        walker->TransformRotator()->SetRotation(back);
    });
    // Within about 18 degrees of straight backwards, while the next line shows that the walk
    // itself goes on.
    EXPECT_LT(walker->GetForward().x, -0.95f);
    EXPECT_TRUE(walker->IsMoved());
}

TEST_F(MoveAgentTest, PursuingAStandingTargetAgainAfterAStopPathsAfresh) {
    BakeNav();
    MoveAgent* walker = Unit("Walker", {-8.0f, 0.0f, 0.0f});
    Frame();
    const glm::vec3 target{8.0f, 0.0f, 0.0f};
    walker->SetTargetPosition(target);
    Run(32, [&] { walker->MoveToTargetPosition(); });
    walker->StopMove();
    Frame(48);
    const glm::vec3 stopped = walker->GetPosition();
    ASSERT_LT(Speed(walker), 0.01f);

    // StopMove moved the target to where the walker stood, so it has to be set again, here to the
    // same point as before.
    walker->SetTargetPosition(target);
    Run(64 * 6, [&] { walker->MoveToTargetPosition(); });
    EXPECT_GT(Horizontal(walker->GetPosition(), stopped), 5.0f);
    EXPECT_LE(Horizontal(walker->GetPosition(), target), walker->AI()->EndReachedDistance + 1e-3f);
}

TEST_F(MoveAgentTest, UnlockingDropsThePathAndTheNextRequestPathsAfresh) {
    BakeNav();
    MoveAgent* walker = Unit("Walker", {-8.0f, 0.0f, 0.0f});
    Frame();
    const glm::vec3 target{8.0f, 0.0f, 0.0f};
    walker->SetTargetPosition(target);
    Run(16, [&] { walker->MoveToTargetPosition(); });
    walker->SetIsLocked(true);
    Frame(64);
    walker->SetIsLocked(false);
    // Checked before any frame runs: the unlock itself must drop the old movement.
    EXPECT_FALSE(walker->IsMoved());
    Frame(16);
    const glm::vec3 unlocked = walker->GetPosition();
    EXPECT_LT(Speed(walker), 0.01f);  // unlocking asks for nothing by itself
    // The target is not set again: unlike a stop, a lock leaves it in place, and a new request is
    // enough to resume.
    Run(64 * 6, [&] { walker->MoveToTargetPosition(); });
    EXPECT_GT(Horizontal(walker->GetPosition(), unlocked), 5.0f);
    EXPECT_LE(Horizontal(walker->GetPosition(), target), walker->AI()->EndReachedDistance + 1e-3f);
}

TEST_F(MoveAgentTest, TwoCrossingAgentsStayTheirRadiiApart) {
    BakeNav();
    // Both start 6 units from the origin and cross there, so on straight lines at equal speed they
    // would collide. The radii differ, which makes the expected gap their sum and not twice either
    // one.
    MoveAgent* a = Unit("A", {-6.0f, 0.0f, 0.0f}, 0.4f);
    MoveAgent* b = Unit("B", {0.0f, 0.0f, -6.0f}, 0.5f);
    Frame();
    a->SetTargetPosition({6.0f, 0.0f, 0.0f});
    b->SetTargetPosition({0.0f, 0.0f, 6.0f});
    float closest = 1e9f;
    Run(
        64 * 8,
        [&] {
            a->MoveToTargetPosition();
            b->MoveToTargetPosition();
        },
        [&] { closest = std::min(closest, Horizontal(a->GetPosition(), b->GetPosition())); });
    // Centres may come no closer than 0.8: the radii add up to 0.9, less a tolerance of 0.1.
    EXPECT_GE(closest, 0.4f + 0.5f - 0.1f);
    EXPECT_LE(Horizontal(a->GetPosition(), {6.0f, 0.0f, 0.0f}), a->AI()->EndReachedDistance + 1e-3f);
    EXPECT_LE(Horizontal(b->GetPosition(), {0.0f, 0.0f, 6.0f}), b->AI()->EndReachedDistance + 1e-3f);
}

TEST_F(MoveAgentTest, ALockedAgentStandsWhileAnotherSteersRoundIt) {
    BakeNav();
    MoveAgent* still = Unit("Still", {0.0f, 0.0f, 0.0f});
    MoveAgent* walker = Unit("Walker", {-6.0f, 0.0f, 0.0f});
    Frame();
    // It stands at the middle of the walker's straight line from x = -6 to 6, so the walker has to
    // leave that line to pass.
    still->SetIsLocked(true);
    walker->SetTargetPosition({6.0f, 0.0f, 0.0f});
    float closest = 1e9f;
    Run(
        64 * 8, [&] { walker->MoveToTargetPosition(); },
        [&] { closest = std::min(closest, Horizontal(still->GetPosition(), walker->GetPosition())); });
    // The locked agent must not be pushed aside either; the walker does the avoiding.
    EXPECT_LT(Horizontal(still->GetPosition(), {0.0f, 0.0f, 0.0f}), 0.05f);
    // Both have the default radius of 0.4, so the centres stay 0.8 apart, less the same 0.1
    // tolerance.
    EXPECT_GE(closest, 0.8f - 0.1f);
    EXPECT_LE(Horizontal(walker->GetPosition(), {6.0f, 0.0f, 0.0f}), walker->AI()->EndReachedDistance + 1e-3f);
}

}  // namespace
}  // namespace game::test
