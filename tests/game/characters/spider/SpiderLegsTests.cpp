// The spider's legs: where they start, when a planted foot steps, how a step moves the foot, where
// a new spot lies, and the body riding above the mean height of its feet. Frames of 1/64 s.
#include "SpiderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

constexpr float kFrameSeconds = 1.0f / 64;

class SpiderLegs : public SpiderTest {
protected:
    // Runs frames until the foot is planted again; the number of frames run, or -1 after `limit`.
    int FramesUntilPlanted(Foot& foot, int limit, const std::function<void(int)>& each = {}) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (each) each(frame);
            if (foot.InGround) return frame;
        }
        return -1;
    }
};

}  // namespace

// Four feet of a spider at the origin facing +Z start 2 from the body at 0, 90, 180 and 270
// degrees turned right from world forward; the tentacle's tip rests 1 above the body. Feet are
// not planted until the spider is first put down.
TEST_F(SpiderLegs, StartUpPutsTheFeetRoundTheBodyAndTheTentacleAbove) {
    const Made made = MakeSpider(4, {0.0f, 0.0f, 0.0f}, true);
    const glm::vec3 expected[] = {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::distance(made.Feet[i]->LastBonePos, expected[i]), 0.0f, 1e-5f) << i;
        EXPECT_FALSE(made.Feet[i]->InGround);
        EXPECT_EQ(made.Feet[i]->bones.size(), 5u) << "prepared";
    }
    EXPECT_EQ(made.Creature->Foots().size(), 4u);
    EXPECT_EQ(made.Creature->AttackTentacle(), made.Tentacle);
    EXPECT_EQ(made.Tentacle->LastBonePos, glm::vec3(0, 1, 0));
    EXPECT_EQ(made.Creature->TentacleTip(), glm::vec3(0, 1, 0));
    // Never put down, it never steps however far its body goes.
    made.Object->GetTransform()->SetPosition({20.0f, 0.0f, 0.0f});
    Frame(10);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(made.Feet[i]->InGround);
    EXPECT_NEAR(glm::distance(made.Feet[1]->LastBonePos, expected[1]), 0.0f, 1e-5f) << "stretches";
    EXPECT_NEAR(glm::distance(TipOf(*made.Feet[1]), expected[1]), 0.0f, 1e-4f);
}

// A planted foot exactly footMaxDist (3) or footMinDist (1) away does not step; a little beyond or
// within them it steps that very frame and is no longer planted.
TEST_F(SpiderLegs, APlantedFootStepsOnlyBeyondTheFarOrWithinTheNearDistance) {
    struct Case {
        glm::vec3 Offset;
        bool Steps;
    };
    const Case cases[] = {
        {{3.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -3.0f}, false}, {{3.01f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, 3.01f}, true}, {{1.0f, 0.0f, 0.0f}, false},  {{0.0f, 0.0f, -1.0f}, false},
        {{0.99f, 0.0f, 0.0f}, true}, {{0.0f, 0.0f, 0.99f}, true},  {{2.0f, 0.0f, 0.0f}, false},
    };
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Offset.x << " " << c.Offset.z);
        const Made made = MakeSpider(1);
        Foot& foot = *made.Feet[0];
        const glm::vec3 body = made.Object->GetTransform()->Position();
        foot.LastBonePos = body + c.Offset;
        foot.InGround = true;
        Frame();
        EXPECT_EQ(!foot.InGround, c.Steps);
        Object::DestroyImmediate(made.Object);
    }
}

// With footMaxDist 0 the new spot is the body's own position, so a foot 3 from the ground under
// the body makes a 3-unit step: 0.3 s at footSpeed 10 (within a frame), lifted 0.5 at its
// middle, ending on the ground under the body.
TEST_F(SpiderLegs, AThreeUnitStepLastsThreeTenthsAndLiftsHalfAUnitAtItsMiddle) {
    Ground();
    const Made made = MakeSpider(1, {0.0f, 1.0f, 0.0f});
    Foot& foot = *made.Feet[0];
    made.Creature->footMaxDist = 0.0f;
    foot.LastBonePos = {3.0f, 0.0f, 0.0f};
    foot.InGround = true;
    float peak = -1.0f;
    int peakFrame = -1;
    const int frames = FramesUntilPlanted(foot, 64, [&](int frame) {
        if (foot.LastBonePos.y > peak) {
            peak = foot.LastBonePos.y;
            peakFrame = frame;
        }
    });
    ASSERT_GT(frames, 0);
    // The step starts in the first frame's update: its time runs from there.
    EXPECT_NEAR((frames - 1) * kFrameSeconds, 0.3f, kFrameSeconds + 1e-6f);
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_NEAR((peakFrame - 1) * kFrameSeconds, 0.15f, kFrameSeconds + 1e-6f);
    EXPECT_NEAR(glm::distance(foot.LastBonePos, glm::vec3(0.0f)), 0.0f, 1e-5f);
}

// With bSock the step goes through the body: the tip is at the body's position (read that frame)
// after half the step, 0.15 s for the 3-unit step, and then goes on to the new spot.
TEST_F(SpiderLegs, ASockStepPassesTheBodyHalfWay) {
    Ground();
    const Made made = MakeSpider(1, {0.0f, 1.0f, 0.0f});
    Foot& foot = *made.Feet[0];
    made.Creature->footMaxDist = 0.0f;
    made.Creature->bSock = true;
    foot.LastBonePos = {3.0f, 0.0f, 0.0f};
    foot.InGround = true;
    int atBody = -1;
    const int frames = FramesUntilPlanted(foot, 64, [&](int frame) {
        const glm::vec3 body = made.Object->GetTransform()->Position();
        if (atBody < 0 && glm::distance(foot.LastBonePos, body) < 1e-4f) atBody = frame;
    });
    ASSERT_GT(frames, 0);
    ASSERT_GT(atBody, 0);
    EXPECT_NEAR((atBody - 1) * kFrameSeconds, 0.15f, kFrameSeconds + 1e-6f);
    EXPECT_GT(frames, atBody + 5) << "the second half follows";
    EXPECT_NEAR(foot.LastBonePos.y, 0.0f, 1e-5f);
}

// The most spread of a set of points: the largest sum of distances to all of them, the first of
// equal sums.
TEST_F(SpiderLegs, TheMostSpreadPointHasTheLargestSumOfDistances) {
    struct Case {
        const char* Name;
        std::vector<glm::vec3> Points;
        size_t Expected;
    };
    const Case cases[] = {
        {"one far out", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}}, 3},
        {"far out first", {{-9, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0},
        {"a tie keeps the first", {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0},
        {"off the line", {{0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 0, 0.5f}, {4, 0, 0}}, 4},
        {"one point", {{5, 5, 5}}, 0},
        {"none", {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Spider::MostSpreadIndex(c.Points), c.Expected) << c.Name;
}

// A new spot lies round the body at its height within 0.75 * footMaxDist (2.25), repeats with the
// seed, spreads in every direction, and, the most spread of its 20 candidates, lies mostly near
// the rim (one candidate alone would average half the reach).
TEST_F(SpiderLegs, ANewSpotIsTheMostSpreadOfTwentyCandidatesWithinReach) {
    const Made made = MakeSpider(1, {5.0f, 2.0f, -3.0f});
    const glm::vec3 body = made.Object->GetTransform()->Position();
    Random::Seed(3);
    const glm::vec3 first = made.Creature->NewFootPosition();
    Random::Seed(3);
    EXPECT_EQ(made.Creature->NewFootPosition(), first);
    int quadrants[4] = {};
    float sum = 0.0f;
    constexpr int kDraws = 400;
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 spot = made.Creature->NewFootPosition();
        const glm::vec3 offset = spot - body;
        ASSERT_EQ(offset.y, 0.0f);
        const float reach = std::hypot(offset.x, offset.z);
        ASSERT_LE(reach, 2.25f + 1e-5f);
        sum += reach;
        ++quadrants[(offset.x > 0) + 2 * (offset.z > 0)];
    }
    EXPECT_GT(sum / kDraws, 1.6f);
    for (int count : quadrants) EXPECT_GT(count, kDraws / 8);
}

// The body rides 1 above the mean height of its feet: with three feet on the ground (0) and one
// on a block (top 2) it stands at 1.5; its horizontal position is left as it is.
TEST_F(SpiderLegs, TheBodyRidesOneAboveTheMeanHeightOfItsFeet) {
    Ground();
    Block(0.0f, 2.5f, 2.0f, {2.0f, 2.0f, 2.0f});
    const Made made = MakeSpider(4, {0.3f, 3.0f, 0.2f});
    made.Creature->footMaxDist = 10.0f;
    made.Creature->footMinDist = 0.0f;
    const glm::vec3 spots[] = {{0, 5, 2.5f}, {2, 5, 0}, {0, 5, -2}, {-2, 5, 0}};
    for (size_t i = 0; i < 4; ++i) {
        made.Feet[i]->LastBonePos = spots[i];
        made.Feet[i]->InGround = true;
    }
    Frame();
    EXPECT_NEAR(made.Feet[0]->LastBonePos.y, 2.0f, 1e-4f);
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(made.Feet[i]->LastBonePos.y, 0.0f, 1e-4f);
    const glm::vec3 body = made.Object->GetTransform()->Position();
    EXPECT_NEAR(body.y, 1.5f, 1e-4f);
    EXPECT_EQ(body.x, 0.3f);
    EXPECT_EQ(body.z, 0.2f);
    // The legs were bent before the body rose this frame; with the body settled they reach.
    Frame();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(TipOf(*made.Feet[i]), made.Feet[i]->LastBonePos), 0.0f, 1e-3f)
            << "leg reaches";
}

// With nothing between 10 above and 10 below them, planted feet sink 5 a frame and the body
// follows them down.
TEST_F(SpiderLegs, PlantedFeetWithoutGroundSinkFiveAFrame) {
    const Made made = MakeSpider(2, {0.0f, 1.0f, 0.0f});
    made.Creature->footMaxDist = 1000.0f;
    made.Creature->footMinDist = 0.0f;
    made.Feet[0]->LastBonePos = {2, 0, 0};
    made.Feet[1]->LastBonePos = {-2, 0, 0};
    for (Foot* foot : made.Feet) foot->InGround = true;
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        for (Foot* foot : made.Feet) EXPECT_NEAR(foot->LastBonePos.y, -5.0f * frame, 1e-4f);
        EXPECT_NEAR(made.Object->GetTransform()->Position().y, -5.0f * frame + 1.0f, 1e-4f);
    }
}

// The ground probe passes over the colliders of the spider's own hierarchy: a foot under the
// body lands on the ground below it, while a crate of someone else's holds a foot up.
TEST_F(SpiderLegs, TheGroundProbePassesOverTheSpidersOwnCollidersOnly) {
    Ground();
    GameObject* unit = GameObject::Create("Unit");
    unit->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
    GameObject* shell = GameObject::Create("Shell");
    shell->GetTransform()->SetParent(unit->GetTransform(), false);
    shell->GetTransform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    shell->AddComponent<BoxCollider>()->SetSize({3.0f, 1.0f, 3.0f});
    Block(-2.0f, 0.0f, 0.75f, {1.0f, 1.5f, 1.0f});  // a crate under the second foot
    const Made made = MakeSpider(2, {0.0f, 1.0f, 0.0f}, false, unit->GetTransform());
    made.Creature->footMaxDist = 1000.0f;
    made.Creature->footMinDist = 0.0f;
    made.Feet[0]->LastBonePos = {0.5f, 0.0f, 0.5f};
    made.Feet[1]->LastBonePos = {-2.0f, 0.0f, 0.0f};
    for (Foot* foot : made.Feet) foot->InGround = true;
    Frame();
    EXPECT_NEAR(made.Feet[0]->LastBonePos.y, 0.0f, 1e-4f) << "not on the shell's top (1.5)";
    EXPECT_NEAR(made.Feet[1]->LastBonePos.y, 0.75f, 1e-4f) << "on the crate";
}
