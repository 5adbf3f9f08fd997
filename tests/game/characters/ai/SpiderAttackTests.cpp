// The spider's attack: it strikes through the Spider under the unit's view, whose tentacle deals
// the damage when it reaches the target (0.15 s) and ends the play when it is back (0.25 s later);
// the cooldown then keeps it off for its time. A unit without a Spider never attacks this way and
// says so once.
#include "BehaviourTestSupport.h"
#include "engine/core/Log.h"
#include "game/characters/ai/behaviours/SpiderAttackBehaviour.h"
#include "game/characters/spider/Spider.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/units/UnitTargetSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Checks the spider attack at 64 frames a second, from the brain's choice of behaviour down to the
// tentacle's callbacks. Two tests run a whole unit: the systems find its target, judge whether it
// can attack and update its brain, which picks between the attack and the wait listed after it.
// The last test leaves the brain out and drives a bare Spider, so the strike's two callbacks are
// counted directly.
class SpiderAttackTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        // Target and readiness are worked out before the brain updates, so its choice rests on the
        // same frame's values.
        Systems->Add<UnitAttackTargetsSystem>();
        Systems->Add<UnitCanAttackSystem>();
        Systems->Add<UpdateUnitBrainsSystem>();
        Systems->Init();
    }
    AIUnit MakeSpider(bool withSpider) {
        AIUnitPlan plan{.Name = "Spider"};
        plan.Behaviours.push_back(std::make_unique<AI::Behaviours::SpiderAttack>());
        plan.Behaviours.push_back(std::make_unique<AI::Behaviours::Wait>());
        AIUnit unit = MakeAIUnit(std::move(plan));
        // The Spider is attached only once the unit has been made, so the attack has to find it
        // under the view later than that.
        if (withSpider) {
            GameObject* body = GameObject::Create("Body");
            body->GetTransform()->SetParent(unit.Object->UnitView()->GetTransform(), false);
            body->AddComponent<Spider>();
        }
        return unit;
    }
};

}  // namespace

TEST_F(SpiderAttackTest, TheTentacleDealsTheDamageOnArrivalAndTheCooldownKeepsTheNextStrikeOff) {
    AIUnit spider = MakeSpider(true);
    const int player = MakeTarget("Player", {0, 0, 1.5f}, BattleSide::Player);
    Step(32);  // the first wait ends
    std::vector<int> hitFrames;
    int endFrame = -1;
    for (int frame = 0; frame < 200; ++frame) {
        Step();
        if (frame == 0) {
            ASSERT_NE(Current<SpiderAttackBehaviour>(spider), nullptr);
        }
        for (const DamageRequest& request : DamageRequests()) {
            EXPECT_EQ(request.To, player);
            EXPECT_EQ(request.Reason, DamageReason::Unit);
            hitFrames.push_back(frame);
        }
        // Emptied each frame so that a request is counted only in the frame it appeared.
        DeleteDamageRequests();
        // Keeps the first frame in which the wait is back, which marks the end of the play.
        if (endFrame < 0 && Current<WaitBehaviour>(spider)) endFrame = frame;
    }
    // Reach: 0.15 s (9.6 frames); back: 0.25 s (16 frames); the next strike no sooner than 2 s on.
    ASSERT_EQ(hitFrames.size(), 2u);
    EXPECT_GE(hitFrames[0], 9);
    EXPECT_LE(hitFrames[0], 10);
    EXPECT_GE(endFrame - hitFrames[0], 15);
    EXPECT_LE(endFrame - hitFrames[0], 16);
    EXPECT_GE(hitFrames[1] - hitFrames[0], 128);
    // The cooldown may run out during a wait, which plays to its end, hence up to 32 frames more.
    EXPECT_LT(hitFrames[1] - hitFrames[0], 128 + 32 + 2);
}

TEST_F(SpiderAttackTest, WithoutASpiderItIsNeverAvailableAndSaysSoOnce) {
    // Captures before the unit is made, so a line logged during its creation counts too.
    LogCapture capture;
    AIUnit spider = MakeSpider(false);
    MakeTarget("Player", {0, 0, 1.5f}, BattleSide::Player);
    // Long enough for about six waits, so the brain chooses repeatedly and a repeated message
    // would show.
    Step(200);
    EXPECT_TRUE(DamageRequests().empty());
    EXPECT_NE(Current<WaitBehaviour>(spider), nullptr);
    int lines = 0;
    for (const std::string& text : capture.Texts(LogLevel::Error))
        lines += text.find("has no Spider") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SpiderAttackTest, ASpiderWhoseTargetGoesOnTheWayStrikesWhereItWasLastSeenAndStillEnds) {
    GameObject* spiderObject = GameObject::Create("Spider");
    auto* spider = spiderObject->AddComponent<Spider>();
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition({0, 0, 2});
    int damaged = 0, ended = 0;
    glm::vec3 struckAt(0.0f);
    spider->Attack(
        target->GetTransform(),
        [&] {
            ++damaged;
            struckAt = spider->TentacleTip();
        },
        [&] { ++ended; });
    EXPECT_TRUE(spider->IsAttack());
    Frame(3);
    target->GetTransform()->SetPosition({0, 0, 3});
    // One frame with the target at its new place lets the spider see it there before it is
    // destroyed.
    Frame();
    Object::Destroy(target);
    Frame(20);
    EXPECT_EQ(damaged, 1);
    EXPECT_EQ(struckAt, glm::vec3(0, 0, 3));
    // 24 frames have run by now: the hit came at about 10, and the way back takes 16 more, to
    // about 26.
    EXPECT_EQ(ended, 0);
    Frame(10);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(spider->IsAttack());
}
