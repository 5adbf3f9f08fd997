// Whom AI units in battle pick: the nearest Targetable of a side they attack within their agro
// radius (10 by default), kept while it stays in battle, enabled and in reach; and CanAttack while
// that target lives within the attack radius (2 by default).
#include "UnitTestSupport.h"
#include "game/characters/units/UnitTargetSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Each test builds attackers and targets as entities, advances the world with Step and reads the
// outcome from the AttackTarget and CanAttack pools. The fixture registers spawning first, then
// target choice, then the attack check, so one step can pick a target and judge its distance in
// the same run. Attacker spends a step of its own on building the unit and puts it in battle only
// afterwards, so that step chooses nothing for it; the test's next Step is the first that can.
class UnitTargeting : public UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        Systems->Add<SpawnUnitsSystem>();
        // Comes after the spawning system, which has to read the spawn requests before they are
        // removed.
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UnitAttackTargetsSystem>();
        Systems->Add<UnitCanAttackSystem>();
        Systems->Init();
    }
    // A built unit at the origin in battle, attacking these sides.
    int Attacker(std::vector<BattleSide> sides, BattleSide own = BattleSide::Enemies,
                 const std::string& name = "Attacker") {
        UnitObject* unit = MakeUnit({.Name = name, .Attacks = std::move(sides), .Side = own});
        // MakeUnit only creates the objects; the unit is built in the following frame, so its
        // entity can be read only after this step.
        Step();
        const int entity = EntityOf(unit);
        World().GetPool<BattleMode>().Add(entity);
        return entity;
    }
};

}  // namespace

TEST_F(UnitTargeting, TheAgroRadiusIsInclusive) {
    struct Case {
        float Distance;
        bool Chosen;
    };
    // The offsets lie along one axis, so the distance equals the number given: 10 is exactly the
    // default agro radius and still counts, 10.01 is just past it.
    for (const Case c : {Case{10.0f, true}, Case{10.01f, false}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.Distance);
        const int unit = Attacker({BattleSide::Player});
        const int target = MakeTarget("Target", {c.Distance, 0, 0}, BattleSide::Player);
        Step();
        // TargetOf gives -1 when the unit has no AttackTarget, and -2 when it has one whose entity
        // is gone, so a stale target could not pass for none.
        EXPECT_EQ(TargetOf(unit), c.Chosen ? target : -1);
        // Chosen again, and kept, on the next run.
        Step();
        EXPECT_EQ(TargetOf(unit), c.Chosen ? target : -1);
        // Without this the target left at 10 would still be in reach during the 10.01 case and be
        // chosen there, where -1 is expected.
        World().DelEntity(unit);
        World().DelEntity(target);
    }
}

TEST_F(UnitTargeting, AKeptTargetThatMovesBeyondTheRadiusIsDroppedInTheNextRun) {
    const int unit = Attacker({BattleSide::Player});
    const int target = MakeTarget("Target", {0, 0, 10}, BattleSide::Player);
    Step();
    ASSERT_EQ(TargetOf(unit), target);
    // The target was accepted exactly on the edge, so a move of 0.01 is enough to lose it: the
    // radius applies to keeping a target as well as to choosing one.
    MoveTo(target, {0, 0, 10.01f});
    Step();
    EXPECT_EQ(TargetOf(unit), -1);
    EXPECT_FALSE(Has<AttackTarget>(unit));
}

TEST_F(UnitTargeting, EqualDistancesKeepTheCurrentTargetElseTheFirstInFilterOrder) {
    const int unit = Attacker({BattleSide::Player, BattleSide::Allies});
    const int first = MakeTarget("First", {5, 0, 0}, BattleSide::Player);
    const int second = MakeTarget("Second", {0, 0, 5}, BattleSide::Allies);
    Step();
    // Both are 5 away and nothing is held yet, so the one created first wins.
    EXPECT_EQ(TargetOf(unit), first);

    // The second one alone in reach becomes the target; back at the same distance as the first,
    // it stays.
    MoveTo(first, {50, 0, 0});
    // First is now 50 away, far outside the radius of 10, which leaves Second as the only
    // candidate.
    Step();
    ASSERT_EQ(TargetOf(unit), second);
    MoveTo(first, {-5, 0, 0});
    Step();
    EXPECT_EQ(TargetOf(unit), second);
    // A strictly nearer one takes over.
    MoveTo(first, {-4.99f, 0, 0});
    Step();
    EXPECT_EQ(TargetOf(unit), first);
}

// The attacker lists Allies ahead of Player, yet the player at 4 beats the ally at 6. The dummy at
// 1 is nearest of all and still loses, because sides filter the candidates before distance
// compares them.
TEST_F(UnitTargeting, ThereIsNoRankingOfSidesOnlyDistance) {
    const int unit = Attacker({BattleSide::Allies, BattleSide::Player});
    MakeTarget("Ally", {0, 0, 6}, BattleSide::Allies);
    const int player = MakeTarget("Player", {0, 0, 4}, BattleSide::Player);
    MakeTarget("Dummy", {0, 0, 1}, BattleSide::Dummies);  // not a side it attacks
    Step();
    EXPECT_EQ(TargetOf(unit), player);
}

// An empty list means no side at all, not every side: one target of each listed side stands at
// distance 1, well in reach, and none is taken.
TEST_F(UnitTargeting, AUnitWithoutSidesToAttackNeverGetsATarget) {
    const int unit = Attacker({});
    for (BattleSide side : {BattleSide::None, BattleSide::Player, BattleSide::Dummies, BattleSide::Enemies,
                            BattleSide::Allies, BattleSide::Environment})
        MakeTarget("Target", {0, 0, 1}, side);
    Step(3);
    EXPECT_FALSE(Has<AttackTarget>(unit));
}

// The attacker is itself a Targetable of the side it attacks, at distance 0 from itself. Unless it
// were left out of its own search, it would always be its own nearest target.
TEST_F(UnitTargeting, AUnitNeverTargetsItselfButTargetsAnotherOfItsSide) {
    const int lone = Attacker({BattleSide::Enemies}, BattleSide::Enemies, "Lone");
    Step();
    EXPECT_FALSE(Has<AttackTarget>(lone));

    const int other = Attacker({BattleSide::Enemies}, BattleSide::Enemies, "Other");
    MoveTo(other, {0, 0, 3});
    Step();
    EXPECT_EQ(TargetOf(lone), other);
    EXPECT_EQ(TargetOf(other), lone);
}

TEST_F(UnitTargeting, ADrivenVehicleIsTargetedBySideItsReplacementNames) {
    const int unit = Attacker({BattleSide::Player});
    const int vehicle = MakeTarget("Vehicle", {0, 0, 4}, BattleSide::Environment);
    Step();
    EXPECT_FALSE(Has<AttackTarget>(unit));
    // The replacement takes precedence over the Side held by the Targetable, which remains
    // Environment throughout.
    World().GetPool<ReplaceTargetSide>().Add(vehicle).side = BattleSide::Player;
    Step();
    EXPECT_EQ(TargetOf(unit), vehicle);
    // Left again: the vehicle is an Environment thing once more, but a kept target is not
    // re-judged by side.
    World().GetPool<ReplaceTargetSide>().Del(vehicle);
    Step();
    EXPECT_EQ(TargetOf(unit), vehicle);
}

TEST_F(UnitTargeting, ADisabledTargetIsDroppedInThatRunAndNeverChosen) {
    const int unit = Attacker({BattleSide::Player});
    const int driver = MakeTarget("Driver", {0, 0, 2}, BattleSide::Player);
    const int further = MakeTarget("Further", {0, 0, 8}, BattleSide::Player);
    Step();
    ASSERT_EQ(TargetOf(unit), driver);
    // The driver at 2 is still nearer than the other target at 8, so only the DisableTarget
    // component explains the switch, and the same run that drops the driver already picks the
    // replacement.
    World().GetPool<DisableTarget>().Add(driver);
    Step();
    EXPECT_EQ(TargetOf(unit), further);
    World().GetPool<DisableTarget>().Add(further);
    Step(2);
    EXPECT_FALSE(Has<AttackTarget>(unit));
}

// Being out of battle does not stop a target from being chosen, only from being kept. The dummy is
// the sole candidate, so choosing again each run gives the same answer.
TEST_F(UnitTargeting, ATargetOutOfBattleIsChosenAfreshEachRunAndAnAttackerOutOfBattleChoosesNothing) {
    const int unit = Attacker({BattleSide::Dummies});
    const int dummy = MakeTarget("Dummy", {0, 0, 3}, BattleSide::Dummies, /*battleMode=*/false);
    Step(2);
    EXPECT_EQ(TargetOf(unit), dummy);

    World().GetPool<BattleMode>().Del(unit);
    // Removed by hand so that the next step shows whether a new target is chosen, rather than what
    // happens to the old one.
    World().GetPool<AttackTarget>().Del(unit);
    Step();
    EXPECT_FALSE(Has<AttackTarget>(unit));
}

TEST_F(UnitTargeting, AUnitWhoseBodyIsGoneIsPassedOver) {
    UnitObject* built = MakeUnit({.Name = "Ghost", .Attacks = {BattleSide::Player}});
    Step();
    const int unit = EntityOf(built);
    World().GetPool<BattleMode>().Add(unit);
    // Only the physics child is destroyed; the entity keeps its BattleMode, and a player at
    // distance 1 would otherwise be a valid target.
    Object::DestroyImmediate(built->UnitPhysics()->GetGameObject());
    MakeTarget("Player", {0, 0, 1}, BattleSide::Player);
    Step();
    EXPECT_FALSE(Has<AttackTarget>(unit));
    EXPECT_FALSE(Has<CanAttack>(unit));
}

TEST_F(UnitTargeting, CanAttackHoldsWithinTheAttackRadius) {
    struct Case {
        float Distance;
        bool CanAttack;
    };
    // The offset is vertical, so height counts towards the distance. Both values are far inside
    // the agro radius of 10, which keeps the target itself constant while CanAttack changes.
    for (const Case c : {Case{2.0f, true}, Case{2.01f, false}}) {
        SCOPED_TRACE(c.Distance);
        const int unit = Attacker({BattleSide::Player});
        const int target = MakeTarget("Target", {0, c.Distance, 0}, BattleSide::Player);
        Step();
        ASSERT_EQ(TargetOf(unit), target);
        EXPECT_EQ(Has<CanAttack>(unit), c.CanAttack);
        // Stepping across the edge either way changes it in the next run.
        MoveTo(target, {0, c.CanAttack ? 2.01f : 2.0f, 0});
        Step();
        EXPECT_EQ(Has<CanAttack>(unit), !c.CanAttack);
        // A target left behind from the first case would sit at 2.01, level with the second case's
        // target, and could win the tie.
        World().DelEntity(unit);
        World().DelEntity(target);
    }
}

// Death is no reason to drop a target; it only withdraws the permission to attack. Code that reads
// AttackTarget must therefore expect it to name something dead.
TEST_F(UnitTargeting, ATargetThatDiesCostsCanAttackInTheNextRunButStaysTheTarget) {
    const int unit = Attacker({BattleSide::Player});
    const int target = MakeTarget("Target", {1, 0, 0}, BattleSide::Player);
    Step();
    ASSERT_TRUE(Has<CanAttack>(unit));
    World().GetPool<RefComponent<Health>>().Get(target).Value->Die();
    Step();
    EXPECT_FALSE(Has<CanAttack>(unit));
    EXPECT_EQ(TargetOf(unit), target);
}

TEST_F(UnitTargeting, CanAttackNeedsATargetWithHealth) {
    const int unit = Attacker({BattleSide::Player});
    const int target = MakeTarget("Target", {1, 0, 0}, BattleSide::Player);
    // Takes away only the entity's link to its Health, so it can still be targeted but offers no
    // life to check.
    World().GetPool<RefComponent<Health>>().Del(target);
    Step();
    EXPECT_EQ(TargetOf(unit), target);
    EXPECT_FALSE(Has<CanAttack>(unit));
}

TEST_F(UnitTargeting, TheUnitsInformationTellsWhetherItsTargetIsWithinARadius) {
    const int unit = Attacker({BattleSide::Player});
    // The reference is taken before any target exists, so the later answers show that the
    // information follows the unit's current target.
    const UnitInfo& info = *World().GetPool<Unit>().Get(unit).UnitInfo;
    EXPECT_FALSE(info.IsNearTarget(100));  // no target yet
    const int target = MakeTarget("Target", {0, 0, 3}, BattleSide::Player);
    Step();
    ASSERT_EQ(TargetOf(unit), target);
    // The target is 3 away: 2.99 falls short and 3 itself counts, so this radius is inclusive too.
    EXPECT_FALSE(info.IsNearTarget(2.99f));
    EXPECT_TRUE(info.IsNearTarget(3));
    // A target whose object is gone is none, though its entity still names it.
    Object::DestroyImmediate(TransformOf(target, World())->GetGameObject());
    EXPECT_FALSE(info.IsNearTarget(100));
}
