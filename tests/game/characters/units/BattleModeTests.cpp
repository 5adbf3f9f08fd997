// Battle mode through its systems in the sandbox's order: the game's BattleMode (on from the
// first run on a map that starts in battle; else on with the Q key or a request, off once no AI
// unit is left), every Unit following it unless carried, and the brains that run only in battle.
#include "UnitTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "game/characters/units/BattleModeSystems.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/PlacingComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Build has to come first in each test: it writes the settings, makes the game entity and starts
// the systems. Tests then change the world or queue keys, step, and read the outcome from
// component pools and the behaviour's call counts.
class BattleModeTest : public UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        Driver = std::make_unique<InputDriver>(*Loop);
    }
    // The driver was built on the base fixture's Loop, so it goes before the base tears down.
    // Input is static and PressQ leaves a release queued, so the reset keeps keys from leaking
    // into the next test.
    void TearDown() override {
        Driver.reset();
        Input::Reset();
        UnitWorldTest::TearDown();
    }
    // The systems over a game entity, with one map naming `mapScene` (the test's scene is "Main").
    void Build(const std::string& mapScene = "Main", bool battleModeAtStart = false) {
        // The settings are written before any system is added or initialised. The scene name is
        // spliced inside JSON quotes and the flag as a bare literal: the defaults give
        // "SceneName": "Main", "BattleModeAtStart": false.
        WriteSettings(
            R"("MapsConfig": {"$type": "MapsConfig", "Maps": [{"$type": "MapConfig", "SceneName": ")" +
            mapScene + R"(", "BattleModeAtStart": )" + (battleModeAtStart ? "true" : "false") + "}]}");
        Game = World().NewEntity();
        World().GetPool<GameComponent>().Add(Game);
        // The order lets one run carry a change all the way: the game's mode is decided first,
        // then requests are dropped, new units are built, units follow the game, and brains act on
        // the result. A unit's brain can therefore start in the very frame Q is pressed.
        Systems->Add<BattleModeSystem>();
        Systems->DelHere<TryStartBattleMode>();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UnitBattleModeSystem>();
        Systems->Add<UpdateUnitBrainsSystem>();
        Systems->Init();
    }
    // A plain Unit entity, as the player is one.
    int MakePlayer() {
        // It has no AI brain, so it follows the game's battle mode but does not count as the AI
        // unit that battle needs.
        const int entity = World().NewEntity();
        World().GetPool<Unit>().Add(entity);
        return entity;
    }
    // A unit is built by the spawn system during a run, so its entity can be read only after the
    // step. That step is a full frame: tests that count calls must include it.
    int MakeBuiltUnit(const std::string& name, std::shared_ptr<BehaviourCalls> calls = nullptr,
                      bool requireBattle = true) {
        UnitObject* unit =
            MakeUnit({.Name = name, .RequireBattle = requireBattle, .Calls = std::move(calls)});
        Step();
        return EntityOf(unit);
    }
    // The release is only queued and takes effect in the next step, so whatever is checked right
    // after this call is the result of exactly one frame with the key down.
    void PressQ() {
        Input::QueueKey(KeyCode::Q, true);
        Step();
        Input::QueueKey(KeyCode::Q, false);
    }
    bool InBattle() { return Has<BattleMode>(Game); }

    int Game = -1;
    std::unique_ptr<InputDriver> Driver;
};

}  // namespace

TEST_F(BattleModeTest, AMapThatStartsInBattleIsInBattleFromTheFirstRunAndStaysWithoutUnits) {
    Build("Main", true);
    const int player = MakePlayer();
    Step();
    EXPECT_TRUE(InBattle());
    EXPECT_TRUE(Has<BattleMode>(player));
    // With no AI unit about, a battle begun by Q or a request would have ended by now.
    Step(10);
    EXPECT_TRUE(InBattle());
}

// Name becomes the test's suffix, so it must be unique and hold only characters gtest allows in
// test names.
struct MapCase {
    const char* Name;
    const char* MapScene;
    bool AtStart;
};

class BattleModeAtStart : public BattleModeTest, public ::testing::WithParamInterface<MapCase> {};

// Each case leaves a single reason to stay out of battle: the first map matches the scene but has
// the flag off, the second has the flag on but names another scene.
INSTANTIATE_TEST_SUITE_P(Maps, BattleModeAtStart,
                         ::testing::Values(MapCase{"TheMapSaysNo", "Main", false},
                                           MapCase{"NoMapNamesTheScene", "Other", true}),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return info.param.Name; });

TEST_P(BattleModeAtStart, OtherMapsStartOutOfBattle) {
    Build(GetParam().MapScene, GetParam().AtStart);
    // With an AI unit present, the lack of one cannot be what keeps battle off.
    MakeBuiltUnit("Unit");
    Step(3);
    EXPECT_FALSE(InBattle());
}

TEST_F(BattleModeTest, QWithAnAIUnitStartsBattleForEveryUnitAndQWithoutOneLeavesNothing) {
    Build();
    const int player = MakePlayer();
    PressQ();
    EXPECT_FALSE(InBattle());
    EXPECT_FALSE(Has<BattleMode>(player));

    // The frame stepped in here also takes in the queued release, so the later PressQ is a fresh
    // press. The check after the extra step shows that the first press was not kept until a unit
    // appeared.
    const int unit = MakeBuiltUnit("Unit");
    Step();
    EXPECT_FALSE(InBattle());
    PressQ();
    EXPECT_TRUE(InBattle());
    EXPECT_TRUE(Has<BattleMode>(player));
    EXPECT_TRUE(Has<BattleMode>(unit));
    // Held down, it is no new press; battle goes on anyway.
    Step(3);
    EXPECT_TRUE(InBattle());
}

TEST_F(BattleModeTest, ARequestStartsBattleAndTheLastAIUnitsEndEndsItInTheNextRun) {
    Build();
    const int player = MakePlayer();
    const int first = MakeBuiltUnit("First");
    const int second = MakeBuiltUnit("Second");
    World().GetPool<TryStartBattleMode>().Add(World().NewEntity());
    Step();
    ASSERT_TRUE(InBattle());

    World().DelEntity(first);
    Step();
    EXPECT_TRUE(InBattle());
    // The game loses its mode in the next run, and the player loses it in that same run because
    // units follow after the game is decided.
    World().DelEntity(second);
    Step();
    EXPECT_FALSE(InBattle());
    EXPECT_FALSE(Has<BattleMode>(player));
}

TEST_F(BattleModeTest, ARequestWithoutAnAIUnitHasNoLastingEffect) {
    Build();
    MakePlayer();
    World().GetPool<TryStartBattleMode>().Add(World().NewEntity());
    Step();
    EXPECT_FALSE(InBattle());
}

TEST_F(BattleModeTest, ABrainThatRequiresBattleStartsAndUpdatesInItsFirstFrameOfBattleAndIsClearedAfter) {
    Build();
    auto calls = std::make_shared<BehaviourCalls>();
    const int unit = MakeBuiltUnit("Unit", calls);
    Step(2);
    EXPECT_FALSE(BrainOf(unit)->IsStart());
    EXPECT_EQ(calls->Prepare, 0);
    EXPECT_EQ(calls->Update, 0);

    // A single frame prepares, plays and updates the behaviour once, with one frame's time; two
    // more frames bring the updates to 3.
    PressQ();
    EXPECT_TRUE(BrainOf(unit)->IsStart());
    EXPECT_EQ(calls->Prepare, 1);
    EXPECT_EQ(calls->Play, 1);
    EXPECT_EQ(calls->Update, 1);
    EXPECT_FLOAT_EQ(calls->UpdatedTime, engine::test::kFrame);
    Step(2);
    EXPECT_EQ(calls->Update, 3);

    // Out of battle (a stand-in for the unit's own loss of it): cleared in that frame, not on destroy.
    World().GetPool<BattleMode>().Del(Game);
    // The unit is still alive, but without a new press or request the game stays out. The update
    // count remaining at 3 shows that a brain is not updated in the frame that clears it.
    Step();
    EXPECT_FALSE(BrainOf(unit)->IsStart());
    EXPECT_EQ(calls->Clear, 1);
    EXPECT_EQ(calls->ClearOnDestroy, 0);
    EXPECT_EQ(calls->Update, 3);
}

TEST_F(BattleModeTest, ABrainThatDoesNotRequireBattleRunsFromItsFirstFrame) {
    Build();
    auto calls = std::make_shared<BehaviourCalls>();
    UnitObject* built = MakeUnit({.Name = "Pet", .RequireBattle = false, .Calls = calls});
    // Building and the first update fall in the same run, so the count is 1 here and 5 after four
    // more steps.
    Step();
    const int unit = EntityOf(built);
    EXPECT_FALSE(Has<AIBrainRequireBattle>(unit));
    EXPECT_TRUE(BrainOf(unit)->IsStart());
    EXPECT_EQ(calls->Update, 1);
    Step(4);
    EXPECT_EQ(calls->Update, 5);
    EXPECT_FALSE(InBattle());
}

TEST_F(BattleModeTest, ACarriedUnitLeavesBattleAtOnceAndComesBackWithAFreshBrainWhenPutDown) {
    Build();
    auto calls = std::make_shared<BehaviourCalls>();
    const int unit = MakeBuiltUnit("Unit", calls);
    PressQ();
    ASSERT_TRUE(BrainOf(unit)->IsStart());

    World().GetPool<IsPickUp>().Add(unit);
    Step();
    // A carried unit is still alive, so the game's own battle goes on; only the unit drops out.
    EXPECT_TRUE(InBattle());
    EXPECT_FALSE(Has<BattleMode>(unit));
    EXPECT_FALSE(BrainOf(unit)->IsStart());
    EXPECT_EQ(calls->Clear, 1);
    Step(2);
    EXPECT_FALSE(Has<BattleMode>(unit));

    World().GetPool<IsPickUp>().Del(unit);
    // No key or request is needed, as the game never left battle. The counts of 2 are the first
    // start plus this restart.
    Step();
    EXPECT_TRUE(Has<BattleMode>(unit));
    EXPECT_TRUE(BrainOf(unit)->IsStart());
    EXPECT_EQ(calls->Prepare, 2);
    EXPECT_EQ(calls->Play, 2);
}

namespace {

// The player's shots seen alone: one request per shot of the weapon the player holds.
class ShotWatcher : public UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        // No DelHere follows, so requests stay in the pool for Requests to count until a test
        // deletes them.
        Systems->Add<SpawnProjectileBattleModeSystem>();
        Systems->Init();
    }
    int MakeGun(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Shootable>();
        EcsFactory::RegisterInEcs(object, World());
        return object->GetComponent<Shootable>()->EcsEntity();
    }
    WeaponHolder* MakePlayerHolding(int weapon) {
        GameObject* object = GameObject::Create("Player");
        auto* holder = object->AddComponent<WeaponHolder>();
        // Registration comes first because the holder's entity is used right after it, to mark it
        // as the player's.
        EcsFactory::RegisterInEcs(object, World());
        World().GetPool<ControlledByPlayer>().Add(holder->EcsEntity());
        holder->Weapon = World().PackEntityWithWorld(weapon);
        return holder;
    }
    size_t Requests() { return World().GetPool<TryStartBattleMode>().Count(); }
};

}  // namespace

TEST_F(ShotWatcher, OnlyShotsOfTheWeaponThePlayerHoldsRaiseARequest) {
    const int held = MakeGun("Held");
    const int other = MakeGun("Other");
    WeaponHolder* holder = MakePlayerHolding(held);
    World().GetPool<SpawnProjectile>().Add(other);
    Systems->Run();
    EXPECT_EQ(Requests(), 0u);

    // The other gun fired first without raising anything, so the single request comes from the
    // held one.
    World().GetPool<SpawnProjectile>().Add(held);
    Systems->Run();
    EXPECT_EQ(Requests(), 1u);

    // A holder whose weapon was removed points at a dead entity: nothing.
    World().GetPool<TryStartBattleMode>().DelAll();
    holder->Weapon = {};
    Systems->Run();
    EXPECT_EQ(Requests(), 0u);
}
