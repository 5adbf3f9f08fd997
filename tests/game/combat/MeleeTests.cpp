// Melee weapons through the sandbox pipeline: an attack's length in game time and what a press
// during it does, refused uses, attack speeds that cannot end an attack, one damage request per
// struck health, the attacker's side, the push and the hit effect where the weapon meets a body,
// the hit box cast as authored, battle-mode requests from every strike, and a holder without any
// hit box.
#include "MeleeTestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/Math.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class MeleeStrikes : public MeleeModeTest {
protected:
    // Presses attack and runs that frame.
    void Swing() {
        PressAttack = true;
        Frame();
    }
    // Strikes in the next frame and returns the damage requests of that frame.
    std::vector<SeenDamage> Strike() {
        Damages.clear();
        HitEvent();
        Frame();
        return Damages;
    }
    static bool Touched(const std::vector<SeenDamage>& damages, int entity) {
        for (const SeenDamage& d : damages)
            if (d.To == entity) return true;
        return false;
    }
};

}  // namespace

// Speed 2 gives 1 / 2 = 0.5 s, which is 32 frames of 1/64 s. Ammunition shows how many attacks
// began: 5 falls to 4 on the first press, stays at 4 through the press in the middle, and falls to
// 3 on the press after the end.
TEST_F(MeleeStrikes, AnAttackLastsOneOverAttackSpeedAndAPressDuringItDoesNothing) {
    HoldBat(R"("AttackSpeed": 2)", R"("HasAmmo": true, "AmmoCount": 5)");
    Animator* animator = HeldMelee()->Animator.Get();
    ASSERT_NE(animator, nullptr);
    Swing();
    ASSERT_TRUE(Attacking());
    EXPECT_EQ(Uses(), 4);
    // Consuming the trigger clears it, so the check after the loop can tell whether the press in
    // the middle set it again.
    EXPECT_TRUE(animator->ConsumeTrigger("Attack"));
    EXPECT_EQ(Sounds, std::vector<std::string>{"BatSwing"});

    // Starts at 1 because Swing has already run the attack's first frame; the loop then counts
    // only frames that end with the attack still under way. The limit of 100 stops the loop if an
    // attack never ends.
    int frames = 1;
    while (Attacking() && frames < 100) {
        PressAttack = frames == 10;  // in the middle of the attack
        Frame();
        frames += Attacking() ? 1 : 0;
    }
    EXPECT_EQ(frames, 32);  // 0.5 s of 1/64 s frames
    EXPECT_EQ(Uses(), 4);
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
    EXPECT_EQ(Sounds.size(), 1u);

    Swing();  // idle again: the next press starts the next attack
    EXPECT_TRUE(Attacking());
    EXPECT_EQ(Uses(), 3);
}

TEST_F(MeleeStrikes, ARefusedUseLeavesTheWeaponIdle) {
    HoldBat("", R"("HasAmmo": true, "AmmoCount": 0)");
    Swing();
    EXPECT_FALSE(Attacking());
    EXPECT_FALSE(HeldMelee()->Animator->IsTriggerSet("Attack"));
    EXPECT_TRUE(Sounds.empty());
}

// One divided by 0 or by -1 gives no usable length, so the attack falls back to one second, 64
// frames.
TEST_F(MeleeStrikes, AnAttackSpeedThatCannotEndAnAttackGivesAttacksOfOneSecondAndOneLogLine) {
    for (const char* speed : {"0", "-1"}) {
        SCOPED_TRACE(speed);
        // Opened before the boot and read after both attacks, so the count of one covers loading
        // as well as every use of the bad speed.
        LogCapture capture;
        HoldBat(std::string(R"("AttackSpeed": )") + speed);
        const int target = EntityOf(Body("Target", {0, 0.5f, 1.5f}, BattleSide::Enemies));
        for (int attack = 0; attack < 2; ++attack) {
            Swing();
            int frames = Attacking() ? 1 : 0;
            // The hit event one frame into the attack still finds it under way.
            EXPECT_TRUE(Touched(Strike(), target));
            // Strike ran a frame of its own, which has to be counted along with the one from
            // Swing.
            frames += Attacking() ? 1 : 0;
            while (Attacking() && frames < 200) {
                Frame();
                frames += Attacking() ? 1 : 0;
            }
            EXPECT_EQ(frames, 64);
        }
        int lines = 0;
        for (const std::string& line : capture.Texts(LogLevel::Error))
            lines += line.find("AttackSpeed") != std::string::npos && line.find("Bat") != std::string::npos;
        EXPECT_EQ(lines, 1);
        Damages.clear();
    }
}

// The parts span x from -0.65 to -0.15 and from 0.15 to 0.65, both inside the hit box's -1 to 1.
// They have no health of their own, so both lead to the parent's, which must be asked to take the
// 7 damage once and not twice.
TEST_F(MeleeStrikes, ACharacterWithTwoCollidersInTheBoxGetsOneRequest) {
    HoldBat();
    GameObject* character = GameObject::Create("Character");
    character->GetTransform()->SetPosition({0, 0.5f, 1.5f});
    character->AddComponent<Rigidbody>()->SetUseGravity(false);
    character->AddComponent<Health>()->_maxHp = 100;
    character->AddComponent<Targetable>()->Side = BattleSide::Enemies;
    for (float x : {-0.4f, 0.4f}) {
        GameObject* part = GameObject::Create("Part");
        part->GetTransform()->SetParent(character->GetTransform(), false);
        part->GetTransform()->SetLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
    }
    EcsFactory::RegisterInEcs(character, World());
    Swing();
    const std::vector<SeenDamage> damages = Strike();
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0].To, EntityOf(character));
    EXPECT_EQ(damages[0].Value, 7.0f);
    EXPECT_EQ(damages[0].Reason, DamageReason::MeleeWeapon);
}

TEST_F(MeleeStrikes, ACharacterOnTheAttackersSideIsNeitherDamagedNorPushedNorMarked) {
    struct Case {
        const char* OwnerTargetable;  // the player's extra root component, or none
        BattleSide Friend;
        BattleSide Foe;
    };
    const Case cases[] = {
        {"", BattleSide::Player, BattleSide::Enemies},  // no Targetable: the Player side
        {R"(, {"$type": "Targetable", "Side": "Allies"})", BattleSide::Allies, BattleSide::Player},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.OwnerTargetable);
        WritePlayer(
            R"("AttackTriggers": {"$obj": "self", "$comp": "AttackTriggers"})",
            std::string(
                R"(, {"$type": "AttackTriggers", "_defaultTrigger": {"$obj": "hitBox", "$comp": "AttackTrigger"}})") +
                c.OwnerTargetable);
        WriteBat(R"("Force": 2, "ForceMode": 3)");
        BootAndSpawn();
        // One unit wide, the two bodies span x from -1.1 to -0.1 and from 0.1 to 1.1: each reaches
        // into the hit box, and they do not touch each other, so a push on the foe cannot move the
        // pal.
        GameObject* pal = Body("Pal", {-0.6f, 0.5f, 1.5f}, c.Friend);
        GameObject* foe = Body("Foe", {0.6f, 0.5f, 1.5f}, c.Foe);
        // Drops what the previous case left in the list, so that the count below belongs to this
        // strike.
        Effects.clear();
        Swing();
        const std::vector<SeenDamage> damages = Strike();
        // The push shows in the velocity only after the next physics step.
        Frame();
        EXPECT_FALSE(Touched(damages, EntityOf(pal)));
        EXPECT_TRUE(Touched(damages, EntityOf(foe)));
        EXPECT_EQ(pal->GetComponent<Rigidbody>()->Velocity(), glm::vec3(0.0f));
        EXPECT_GT(glm::length(foe->GetComponent<Rigidbody>()->Velocity()), 1.0f);
        EXPECT_EQ(Effects.size(), 1u);  // the foe's only
    }
}

TEST_F(MeleeStrikes, ABodyIsPushedFromTheWeaponAtItsNearestBoundsPointWhereTheEffectShows) {
    HoldBat(R"("Force": 3, "ForceMode": 3)");
    GameObject* crate = Body("Crate", {0.7f, 0.3f, 1.8f});
    const glm::vec3 centre = crate->GetComponent<BoxCollider>()->GetBounds().Center;
    // Taken before the strike, since the push moves the crate and its bounds with it.
    const glm::vec3 point =
        crate->GetComponent<BoxCollider>()->GetBounds().ClosestPoint(HeldMelee()->GetTransform()->Position());
    const glm::vec3 weapon = HeldMelee()->GetTransform()->Position();
    Swing();
    Strike();
    Frame();
    Rigidbody* body = crate->GetComponent<Rigidbody>();
    const glm::vec3 along = glm::normalize(centre - weapon);
    const glm::vec3 velocity = body->Velocity();
    EXPECT_NEAR(velocity.x, 3 * along.x, 1e-3f);
    EXPECT_NEAR(velocity.y, 3 * along.y, 1e-3f);
    EXPECT_NEAR(velocity.z, 3 * along.z, 1e-3f);
    // Pushed off its centre, at the point nearest the weapon, a cube turns about (point - centre) x push.
    const glm::vec3 spin = body->AngularVelocity();
    // A cube resists turning equally about every axis through its centre, so its spin points along
    // the torque. Only directions are compared, and 0.999 allows about 2.6 degrees.
    const glm::vec3 expectedSpin = glm::normalize(glm::cross(point - centre, along));
    ASSERT_GT(glm::length(spin), 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(spin), expectedSpin), 0.999f);

    ASSERT_EQ(Effects.size(), 1u);
    EXPECT_EQ(Effects[0].SpawnPoint, point);
    EXPECT_EQ(Effects[0].Rotation, Quat::Identity());
    EXPECT_EQ(Effects[0].Data.Prefab->Name(), "Spark");
}

// The box must cover x from -0.5 to 0.5 and z from 1.5 to 3.5. Along begins at z 3.3 and is
// reached only because the box turned; unturned, it would end at z 3.
TEST_F(MeleeStrikes, TheBoxStandsAtItsObjectPlusItsUnturnedCentreTurnsWithItsObjectAndIsNeverScaled) {
    HoldBat();
    Transform* box = GameObject::Find("HitBox")->GetTransform();
    box->SetLocalScale(glm::vec3(4.0f));
    box->SetLocalRotation(Quat::Euler({0, 90, 0}));
    box->GetGameObject()->GetComponent<BoxCollider>()->SetCenter({0, 0, 1});
    // Taken literally the box is centred at (0, 0.5, 2.5), 1 wide along x and 2 deep along z.
    const int along = EntityOf(Body("Along", {0, 0.5f, 3.8f}, BattleSide::Enemies));
    // Begins at x 1.3. A centre turned with the object would put the box at x 0.5 to 1.5, and a
    // scale of 4 would stretch it to x 2; either would touch this body.
    const int across = EntityOf(Body("Across", {1.8f, 0.5f, 2.5f}, BattleSide::Enemies));
    Swing();
    const std::vector<SeenDamage> damages = Strike();
    EXPECT_TRUE(Touched(damages, along));
    EXPECT_FALSE(Touched(damages, across));
}

TEST_F(MeleeStrikes, EveryHitEventOfAnAttackStrikesAndAsksForBattleOnceAlsoWhenNothingIsHit) {
    HoldBat();
    HitEvent();  // idle: an event alone strikes nothing
    Frame();
    EXPECT_EQ(BattleRequests(), 0);

    Swing();
    EXPECT_TRUE(Strike().empty());
    EXPECT_EQ(BattleRequests(), 1);
    // Placed while the attack is still running: both events below strike it, so an attack does not
    // remember whom it has already hit.
    Body("Target", {0, 0.5f, 1.5f}, BattleSide::Enemies);
    for (int event = 0; event < 2; ++event) {
        EXPECT_EQ(Strike().size(), 1u);
        EXPECT_EQ(BattleRequests(), 1);
    }
}

TEST_F(MeleeStrikes, AHolderWithoutAnyHitBoxLogsOnceAndItsStrikesHitNothing) {
    LogCapture capture;
    // Leaves the holder without its AttackTriggers reference. The HitBox object is still in the
    // template, and the target below stands right at it, so the empty strike comes from the
    // missing reference and not from distance.
    WritePlayer("", "");
    WriteBat();
    BootAndSpawn();
    int lines = 0;
    for (const std::string& line : capture.Texts(LogLevel::Error))
        lines += line.find("Player") != std::string::npos && line.find("\"Bat\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Body("Target", {0, 0.5f, 1.5f}, BattleSide::Enemies);
    Swing();
    EXPECT_TRUE(Attacking());
    EXPECT_TRUE(Strike().empty());
    EXPECT_EQ(BattleRequests(), 1);
}

TEST_F(MeleeStrikes, TheContentCheckWantsAnAnimatorAndASpeedAboveZero) {
    Boot<SandboxGame>(kSandboxScene);
    struct Case {
        bool Animator;
        float Speed;
        const char* Line;  // the expected error, or none
    };
    const Case cases[] = {{true, 2.0f, nullptr},
                          {false, 2.0f, "Bat Melee missing Animator"},
                          {true, 0.0f, "Bat Melee's AttackSpeed is not above 0"},
                          {true, -3.0f, "Bat Melee's AttackSpeed is not above 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Speed);
        GameObject* object = GameObject::Create("Bat");
        auto* melee = object->AddComponent<Melee>();
        if (c.Animator) melee->Animator = object->AddComponent<Animator>();
        melee->AttackSpeed = c.Speed;
        // Opened after the component is set up, so it holds only what Validate logs.
        LogCapture capture;
        EXPECT_EQ(melee->Validate("Bat", IValidate::Mode::Prefab), c.Line == nullptr);
        if (c.Line)
            EXPECT_TRUE(capture.Has(LogLevel::Error, c.Line));
        else
            EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
    }
}
