// The spider under the placing tool: lifted, every leg curls under the body within 0.25 s and then
// wriggles about its curled point; put down, every foot plants on a new spot. Lifting in the middle
// of a step, or putting down before the curl ends, leaves no routine of the other state running.
// The attack goes on across both, and its tentacle reaches the target.
#include "SpiderTestSupport.h"
#include "engine/scene/Math.h"
#include "game/world/placing/ObjectPlacerComponent.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class SpiderPlacing : public SpiderTest {
protected:
    // A spider standing on the ground, turned 90 degrees right so that its own forward is world +X.
    Made Standing() {
        Ground();
        Made made = MakeSpider(4, {1.0f, 1.0f, -2.0f});
        made.Object->GetTransform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
        made.Creature->OnPlace();
        Frame(40);  // the first steps are over
        return made;
    }
    // Where foot i of 4 curls to, in world space: 2 along the spider's forward turned by i * 90.
    static glm::vec3 Curled(const Made& made, size_t i) {
        const glm::vec3 local[] = {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}};
        return made.Object->GetTransform()->TransformPoint(local[i]);
    }
    static bool AnyPlanted(const Made& made) {
        for (const Foot* foot : made.Feet)
            if (foot->InGround) return true;
        return false;
    }
};

}  // namespace

// Within 0.25 s every foot is at its curled point (and its leg reaches it); then for two seconds
// the tip wriggles within 0.5 of it and moves, no foot plants, and the body is left where the tool
// holds it.
TEST_F(SpiderPlacing, LiftedTheLegsCurlUnderTheBodyAndWriggle) {
    const Made made = Standing();
    EXPECT_NEAR(Curled(made, 1).x, 1.0f, 1e-5f) << "the second foot curls behind a spider facing +X";
    EXPECT_NEAR(Curled(made, 1).z, -4.0f, 1e-5f);
    made.Creature->OnPickup();
    EXPECT_TRUE(made.Creature->IsPlace());
    EXPECT_FALSE(AnyPlanted(made));
    made.Object->GetTransform()->SetPosition({1.0f, 4.0f, -2.0f});  // the tool lifts it
    Frame(17);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::distance(made.Feet[i]->LastBonePos, Curled(made, i)), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(glm::distance(TipOf(*made.Feet[i]), Curled(made, i)), 0.0f, 0.5f + 1e-4f) << i;
    }
    std::vector<glm::vec3> firstTips;
    for (const Foot* foot : made.Feet) firstTips.push_back(TipOf(*foot));
    float moved = 0.0f;
    for (int frame = 0; frame < 128; ++frame) {
        Frame();
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_LE(glm::distance(TipOf(*made.Feet[i]), Curled(made, i)), 0.5f + 1e-4f) << i;
            moved = std::max(moved, glm::distance(TipOf(*made.Feet[i]), firstTips[i]));
        }
        ASSERT_FALSE(AnyPlanted(made));
    }
    EXPECT_GT(moved, 0.1f) << "it wriggles";
    EXPECT_EQ(made.Object->GetTransform()->Position(), glm::vec3(1.0f, 4.0f, -2.0f));
}

// Put down, every foot is planted on a new spot within reach; the next frame every foot stands
// on the ground and the body is 1 above their mean height; the legs no longer wriggle.
TEST_F(SpiderPlacing, PutDownEveryFootPlantsOnANewSpot) {
    const Made made = Standing();
    made.Creature->OnPickup();
    made.Object->GetTransform()->SetPosition({6.0f, 3.0f, 0.0f});
    Frame(40);
    made.Creature->OnPlace();
    EXPECT_FALSE(made.Creature->IsPlace());
    for (const Foot* foot : made.Feet) {
        EXPECT_TRUE(foot->InGround);
        EXPECT_LE(glm::distance(foot->LastBonePos, glm::vec3(6.0f, 3.0f, 0.0f)), 2.25f + 1e-4f);
    }
    Frame();
    float mean = 0.0f;
    for (const Foot* foot : made.Feet) {
        if (foot->InGround) {
            EXPECT_NEAR(foot->LastBonePos.y, 0.0f, 1e-4f) << "on the ground";
        }
        mean += foot->LastBonePos.y / 4.0f;
    }
    EXPECT_NEAR(made.Object->GetTransform()->Position().y, mean + 1.0f, 1e-4f);
    Frame(64);
    for (const Foot* foot : made.Feet) {
        if (foot->InGround) {
            EXPECT_NEAR(foot->LastBonePos.y, 0.0f, 1e-4f);
            // A wriggling leg would end about its curled point, half a unit or more above the ground; a foot
            // that has just landed trails its spot by at most a frame of its step.
            EXPECT_NEAR(glm::distance(TipOf(*foot), foot->LastBonePos), 0.0f, 0.3f) << "no wriggle";
        }
    }
}

// Lifted in the middle of a step, the step is dropped: no foot plants while the spider is held.
TEST_F(SpiderPlacing, LiftingDuringAStepLeavesNoFootPlantedWhileHeld) {
    const Made made = Standing();
    Foot& foot = *made.Feet[0];
    foot.LastBonePos = made.Object->GetTransform()->Position() + glm::vec3(8.0f, -1.0f, 0.0f);
    foot.InGround = true;
    Frame(2);
    ASSERT_FALSE(foot.InGround) << "stepping";
    made.Creature->OnPickup();
    for (int frame = 0; frame < 64; ++frame) {
        Frame();
        ASSERT_FALSE(AnyPlanted(made)) << "frame " << frame;
    }
    EXPECT_NEAR(glm::distance(foot.LastBonePos, Curled(made, 0)), 0.0f, 1e-4f);
}

// Put down 5 frames after the lift, the curl is dropped with the step routines: the feet stay
// planted and project onto the ground, and no wriggle ever starts on them.
TEST_F(SpiderPlacing, PuttingDownBeforeTheCurlEndsStartsNoWriggle) {
    const Made made = Standing();
    made.Creature->OnPickup();
    Frame(5);
    made.Creature->OnPlace();
    for (int frame = 0; frame < 64; ++frame) {
        Frame();
        for (const Foot* foot : made.Feet) {
            if (foot->InGround) {
                ASSERT_NEAR(foot->LastBonePos.y, 0.0f, 1e-4f) << "frame " << frame;
                ASSERT_NEAR(glm::distance(TipOf(*foot), foot->LastBonePos), 0.0f, 0.3f) << "frame " << frame;
            }
        }
    }
}

// The attack: the tentacle's tip goes out to the target in 0.15 s (onDamage), comes back in
// 0.25 s (onEnd); the drawn tentacle reaches the target and its top sits on the tip looking along
// the last segment. Lifting the spider in between stops neither callback.
TEST_F(SpiderPlacing, TheTentacleStrikesTheTargetAndComesBackAcrossALift) {
    Ground();
    const Made made = MakeSpider(4, {0.0f, 1.0f, 0.0f}, true);
    made.Creature->OnPlace();
    Frame(2);
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition({0.0f, 1.5f, 3.0f});
    int damaged = -1, ended = -1, frame = 0;
    made.Creature->Attack(
        target->GetTransform(), [&] { damaged = frame; }, [&] { ended = frame; });
    EXPECT_TRUE(made.Creature->IsAttack());
    bool checkedTip = false;
    for (frame = 1; frame <= 40; ++frame) {
        if (frame == 3) made.Creature->OnPickup();
        Frame();
        if (damaged == frame) {
            EXPECT_EQ(made.Tentacle->LastBonePos, glm::vec3(0.0f, 1.5f, 3.0f));
            EXPECT_NEAR(glm::distance(TipOf(*made.Tentacle), glm::vec3(0.0f, 1.5f, 3.0f)), 0.0f, 1e-3f);
            const auto& b = made.Tentacle->bones;
            const glm::vec3 along =
                glm::normalize(made.Tentacle->GetTransform()->TransformDirection(b[4] - b[3]));
            EXPECT_NEAR(glm::distance(made.Top->GetTransform()->Position(), glm::vec3(0.0f, 1.5f, 3.0f)),
                        0.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(made.Top->GetTransform()->Forward(), along), 1.0f, 1e-4f);
            checkedTip = true;
        }
    }
    EXPECT_TRUE(checkedTip);
    EXPECT_NEAR(damaged * (1.0f / 64), 0.15f, 1.0f / 64 + 1e-6f);
    EXPECT_NEAR((ended - damaged) * (1.0f / 64), 0.25f, 1.0f / 64 + 1e-6f);
    EXPECT_FALSE(made.Creature->IsAttack());
    EXPECT_EQ(made.Tentacle->LastBonePos, made.Creature->AttackTentacleStartPos()) << "at rest again";
}

// A spider that wakes while the placing tool already holds its unit (a catalogue copy: the
// unit's parts wake once it is built) curls its legs as if it had been lifted awake.
TEST_F(SpiderPlacing, ASpiderWakingWhileHeldCurlsItsLegs) {
    Ground();
    GameObject* unit = GameObject::Create("Unit");
    unit->AddComponent<ObjectPlacerComponent>()->_isPickUp = true;
    const Made made = MakeSpider(4, {0.0f, 3.0f, 0.0f}, false, unit->GetTransform());
    EXPECT_TRUE(made.Creature->IsPlace());
    Frame(17);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(made.Feet[i]->LastBonePos, Curled(made, i)), 0.0f, 1e-4f) << i;
    EXPECT_EQ(made.Object->GetTransform()->Position().y, 3.0f) << "the tool holds the body";

    GameObject* free = GameObject::Create("Free unit");
    free->AddComponent<ObjectPlacerComponent>();
    const Made standing = MakeSpider(4, {5.0f, 1.0f, 0.0f}, false, free->GetTransform());
    EXPECT_FALSE(standing.Creature->IsPlace());
}
