// The hide-and-seek round through its scenario system: stages, spawning, goals and results, the
// saved wins, the reload for the next round, and bad content.
#include "HideAndSeekTestSupport.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/save/GameState.h"
#include "game/meta/waypoints/WaypointMarkerTags.h"
#include "game/world/hideandseek/HideAndSeekRoomGoal.h"
#include "game/world/hideandseek/HideAndSeekScenarioSystem.h"
#include "game/world/interaction/InteractionComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class Scenario : public HideAndSeekRound {
protected:
    void SetUp() override {
        HideAndSeekRound::SetUp();
        // Raises the exit event where the exit system's row stands, before the scenario.
        _exitRow = std::make_unique<ScopedStandIn>("EnterRoomExitSystem", [this](EcsSystems& systems) {
            if (!RaiseExitEvent) return;
            RaiseExitEvent = false;
            systems.GetShared<HideAndSeekSharedData>()->EventsBus->NewEventSingleton<EnterRoomExitEvent>();
        });
    }
    void TearDown() override {
        _exitRow.reset();
        HideAndSeekRound::TearDown();
    }

    // Finds the system by dynamic type among the built pipeline rows, so tests can call SelectRole
    // without going through the screen. Needs a booted Game; gives null when no row holds the
    // system.
    HideAndSeek_ScenarioSystem* System() {
        for (const BuiltPipelineRow& row : Game->Pipeline().Rows())
            if (auto* system = dynamic_cast<HideAndSeek_ScenarioSystem*>(row.System)) return system;
        return nullptr;
    }
    // Computer survivors' objects by template, counted.
    std::map<std::string, int> AISurvivorsByTemplate() {
        // The keys are spawned object names, so they carry the clone suffix, as in
        // "SurvivorA(Clone)". A survivor that also has a Player component is the human one and is
        // left out.
        std::map<std::string, int> counts;
        for (SurvivorComponent* survivor : Object::FindObjectsOfType<SurvivorComponent>())
            if (!survivor->GetComponent<Player>()) ++counts[survivor->GetGameObject()->Name()];
        return counts;
    }
    // The same survivors as entities, told apart by ControlledByPlayer instead of the Player
    // component. Tests delete some of these to stand for kills, so the player must not be in the
    // list.
    std::vector<int> AISurvivorEntities() {
        std::vector<int> out;
        auto& players = World().GetPool<ControlledByPlayer>();
        for (int e : SurvivorEntities())
            if (!players.Has(e)) out.push_back(e);
        return out;
    }
    // Returns the frames run until the stage became GameEnd: 0 if the round had already ended, or
    // the limit if it never did. The limit keeps a stuck round from hanging the test; 2000 frames
    // are about 31 s at 64 frames a second.
    int RunUntilEnd(int limit = 2000) {
        int frames = 0;
        while (Stage() != GameStage::GameEnd && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    bool EndScreenOpen() { return UIMain::Instance()->IsOpen<UI_HS_EndGame>(); }
    // Reads only the newest analytics event, so it is empty until the end event is sent, and empty
    // again once another event follows it. That lets a test check both the result and that none
    // was reported yet.
    std::string LastResult() {
        const auto& events = LocalAnalytics::Events();
        if (events.empty() || events.back().Id != "HideSeekLevelEnd") return "";
        for (const auto& [key, value] : events.back().Data)
            if (key == "result") return std::get<std::string>(value);
        return "";
    }
    // The saved state of the room the tests play, created on first access, so reading it before
    // any win gives a fresh entry and not a failure.
    HideAndSeekRoomState& RoomState() {
        return Facade::State().HideAndSeekState.GetOrCreateChapterState("c1").GetOrCreateRoomState("r1");
    }

    bool RaiseExitEvent = false;

private:
    std::unique_ptr<ScopedStandIn> _exitRow;
};

}  // namespace

TEST_F(Scenario, StagesRunFromTheChoiceThroughLoadingAndCountdownIntoTheRound) {
    ASSERT_NE(BootRound(), nullptr);
    EXPECT_EQ(Stage(), GameStage::WaitTypeSelect);
    EXPECT_TRUE(UIMain::Instance()->IsOpen<UI_HS_SelectGame>());

    // The press alone moves the stage to LoadLevel, before another frame has run.
    PressRole(GameType::SEEK);
    EXPECT_EQ(Stage(), GameStage::LoadLevel);
    // The load is carried out at the end of the frame; the routine sees it done in the next one.
    Frame();
    EXPECT_EQ(Stage(), GameStage::LoadLevel);
    ASSERT_NE(SceneManager::GetSceneByName(kRoomScene), nullptr);
    Frame();
    EXPECT_EQ(Stage(), GameStage::GameStart);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), kHideAndSeekScene);
    // The room is added beside the mode scene and does not replace it, and the mode scene stays
    // the active one.
    EXPECT_EQ(SceneManager::SceneCount(), 2);

    Frame();
    EXPECT_EQ(Stage(), GameStage::GameStartCD);
    const std::vector<int> timers = Entities<GameStartTimer>();
    ASSERT_EQ(timers.size(), 1u);
    // The timer is made and ticked in the same frame, so it is already one frame short of the full
    // time when first seen.
    EXPECT_FLOAT_EQ(World().GetPool<Timer>().Get(timers[0]).value,
                    Room1().RoundPrepareTime - engine::test::kFrame);

    // Starts at 1 to count the frame above, which already took its share of the countdown.
    int countdownFrames = 1;
    while (!World().GetPool<TimerDone>().Has(timers[0]) && countdownFrames < 200) {
        EXPECT_EQ(Stage(), GameStage::GameStartCD);
        Frame();
        ++countdownFrames;
    }
    EXPECT_EQ(countdownFrames, 64);  // RoundPrepareTime 1 s
    // The frame that finishes the timer does not yet change the stage; the scenario acts on
    // TimerDone in the next one. Expecting Game here would be one frame too early.
    EXPECT_EQ(Stage(), GameStage::GameStartCD);
    Frame();
    EXPECT_EQ(Stage(), GameStage::Game);
    EXPECT_TRUE(Entities<GameStartTimer>().empty());
    const std::vector<int> clocks = Entities<GameTimer>();
    ASSERT_EQ(clocks.size(), 1u);
    // The round clock behaves like the countdown: created on entering Game and one frame shorter
    // by the end of that same frame.
    EXPECT_FLOAT_EQ(World().GetPool<Timer>().Get(clocks[0]).value, Room1().RoundTime - engine::test::kFrame);
}

TEST_F(Scenario, ASecondOrLateRolePressLoadsNothing) {
    ASSERT_NE(BootRound(), nullptr);
    PressRole(GameType::SEEK);
    // Calls the system directly with the other role, so it is the system itself that has to refuse
    // the second choice while the first is loading.
    System()->SelectRole(GameType::HIDE);
    EXPECT_EQ(Shared().gameType, GameType::SEEK);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Stage(), GameStage::GameStartCD);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    RunCountdown();
    ASSERT_EQ(Stage(), GameStage::Game);

    // The same call in the middle of the round must change neither the role nor the scenes, and
    // must not spawn a second player.
    System()->SelectRole(GameType::HIDE);
    Frame(3);
    EXPECT_EQ(Stage(), GameStage::Game);
    EXPECT_EQ(Shared().gameType, GameType::SEEK);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(Object::FindObjectsOfType<Player>().size(), 1u);
}

// At 64 frames a second half a second is 32 frames: the screen is still open after 31 and closed
// by the next one.
TEST_F(Scenario, TheSelectionHidesHalfASecondAfterTheRolePress) {
    ASSERT_NE(BootRound(), nullptr);
    PressRole(GameType::HIDE);
    Frame(31);
    EXPECT_TRUE(UIMain::Instance()->IsOpen<UI_HS_SelectGame>());
    Frame();
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_HS_SelectGame>());
}

// One role and what its spawning should give. The player takes a survivor's place when hiding and
// the monster's place when seeking, which shifts the other counts.
struct SpawnCase {
    GameType Type;
    int Players;
    std::map<std::string, int> AISurvivors;  // by template, i modulo two templates
    // Entities with HideAndSeekMonsterTag: 1 when the computer plays the monster, 0 when the
    // player does, as the player's monster gets no such tag.
    int MonsterTags;
};

class Spawning : public Scenario, public ::testing::WithParamInterface<SpawnCase> {};

INSTANTIATE_TEST_SUITE_P(Roles, Spawning,
                         ::testing::Values(SpawnCase{GameType::HIDE, 1, {}, 1},
                                           SpawnCase{GameType::SEEK, 1, {}, 0}),
                         [](const auto& info) {
                             return std::string(info.param.Type == GameType::HIDE ? "Hide" : "Seek");
                         });

// Both roles share the room and its five spawn points. Hiding gives the player and 4 computer
// survivors plus a computer monster; seeking gives 5 computer survivors and the player at the
// monster's spawn.
TEST_P(Spawning, FivePointsGiveThePlayerAndTheRestComputerSurvivorsFacingTheMonster) {
    const SpawnCase& c = GetParam();
    ASSERT_NE(BootRound(), nullptr);
    StartRound(c.Type);
    ASSERT_EQ(Stage(), GameStage::GameStartCD);

    const std::vector<Player*> players = Object::FindObjectsOfType<Player>();
    ASSERT_EQ(static_cast<int>(players.size()), c.Players);
    Transform* player = players[0]->Transform();
    const glm::vec3 monsterSpawn = MonsterSpawnPosition;
    const std::map<std::string, int> byTemplate = AISurvivorsByTemplate();
    int aiCount = 0;
    for (const auto& [name, count] : byTemplate) aiCount += count;
    const std::vector<int> monsters = Entities<HideAndSeekMonsterTag>();
    EXPECT_EQ(static_cast<int>(monsters.size()), c.MonsterTags);

    if (c.Type == GameType::HIDE) {
        // Five survivors less the player leave 4, spread evenly over the two templates.
        EXPECT_EQ(aiCount, 4);
        EXPECT_EQ(byTemplate, (std::map<std::string, int>{{"SurvivorA(Clone)", 2}, {"SurvivorB(Clone)", 2}}));
        EXPECT_NEAR(Heading(*player), HeadingTo(player->Position(), monsterSpawn), 1e-3f);
        ASSERT_EQ(monsters.size(), 1u);
        GameObject* monster = World().GetPool<GameObjectComponent>().Get(monsters[0]).Value.Get();
        ASSERT_NE(monster, nullptr);
        // The shared data points at whichever transform is the monster, here the computer's and in
        // the seek case the player's.
        EXPECT_EQ(Shared().monster.Get(), monster->GetTransform());
        EXPECT_EQ(monster->GetTransform()->Position(), monsterSpawn);
        EXPECT_NEAR(Heading(*monster->GetTransform()), MonsterSpawnYaw, 1e-3f);
        // A hiding player may move during the countdown; only the monster player is held.
        EXPECT_FALSE(World().GetPool<LockInput>().Has(PlayerEntity()));
    } else {
        EXPECT_EQ(aiCount, 5);
        // Five survivors over two templates split 3 and 2. The counts are sorted so that the check
        // does not depend on which template gets the extra one.
        std::vector<int> counts;
        for (const auto& [name, count] : byTemplate) counts.push_back(count);
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ(counts, (std::vector<int>{2, 3}));
        EXPECT_EQ(player->Position(), monsterSpawn);
        EXPECT_EQ(Shared().monster.Get(), player);
        const int entity = PlayerEntity();
        ASSERT_TRUE(World().GetPool<EquipWeapon>().Has(entity));
        ASSERT_NE(World().GetPool<EquipWeapon>().Get(entity).WeaponConfig, nullptr);
        EXPECT_EQ(World().GetPool<EquipWeapon>().Get(entity).WeaponConfig->Id, "claws");
        // The monster player is locked for the countdown with IgnoreRotation set. The lock must be
        // gone once the countdown has run, which the end of this test checks for both roles.
        ASSERT_TRUE(World().GetPool<LockInput>().Has(entity));
        EXPECT_TRUE(World().GetPool<LockInput>().Get(entity).IgnoreRotation);
    }
    // Every survivor looks towards the monster's start; the computer ones walk on the room's
    // navigation, so they are in its scene, while the mode scene stays active.
    for (SurvivorComponent* survivor : Object::FindObjectsOfType<SurvivorComponent>()) {
        const Transform& t = *survivor->GetTransform();
        EXPECT_NEAR(Heading(t), HeadingTo(t.Position(), monsterSpawn), 1e-3f) << survivor->Name();
        // The player is left out of the scene check; only computer survivors have to be in the
        // room's scene.
        if (!survivor->GetComponent<Player>()) {
            EXPECT_EQ(survivor->GetGameObject()->GetScene()->Name(), kRoomScene) << survivor->Name();
        }
    }
    for (int monster : monsters)
        EXPECT_EQ(World().GetPool<GameObjectComponent>().Get(monster).Value->GetScene()->Name(), kRoomScene);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), kHideAndSeekScene);
    // The round's survivors, the player survivor among them.
    EXPECT_EQ(Shared().RoomProgressData.SurvivorInfos.size(), 5u);

    RunCountdown();
    // Holds for both roles: hiding never set a lock on the player, and seeking has its lock
    // removed when the round starts.
    EXPECT_TRUE(Entities<LockInput>().empty());
}

TEST_F(Scenario, TheSurvivorPlayerGetsCountManyGoalsAndTheOtherMarkersAndEveryExitAreHidden) {
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::HIDE);
    ASSERT_EQ(Stage(), GameStage::GameStartCD);
    const auto& goals = Shared().RoomProgressData.Goals;
    ASSERT_EQ(goals.size(), 1u);
    auto* goal = dynamic_cast<InteractObjectRoomGoal*>(goals[0].get());
    ASSERT_NE(goal, nullptr);

    int goalObjects = 0;
    for (InteractionObject* object : Object::FindObjectsOfType<InteractionObject>()) {
        const int entity = object->EcsEntity();
        const bool isGoal = World().GetPool<PlayerInteractionObject>().Has(entity);
        // Exactly one of the two must be true for each object: a goal keeps its waypoint marker,
        // and an object that is no goal has it hidden. Both or neither fails.
        EXPECT_NE(isGoal, World().GetPool<HideWaypointMarkerView>().Has(entity)) << object->Name();
        if (!isGoal) continue;
        ++goalObjects;
        EXPECT_EQ(goal->Description, object->GoalDescription);
        // The goal refers to its object by entity, which is how finishing that object later
        // completes the goal.
        EXPECT_EQ(goal->InteractObjectEntity.Id, entity);
    }
    EXPECT_EQ(goalObjects, 1);
    const std::vector<int> exits = Entities<RefComponent<HideAndSeekRoomExit>>();
    ASSERT_EQ(exits.size(), 1u);
    // The exit stays unmarked while a goal is open; finishing the goals removes this component
    // again.
    EXPECT_TRUE(World().GetPool<HideWaypointMarkerView>().Has(exits[0]));
}

TEST_F(Scenario, TheMonsterPlayerHasNoGoalsAndEveryObjectMarkerIsHidden) {
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::SEEK);
    ASSERT_EQ(Stage(), GameStage::GameStartCD);
    EXPECT_TRUE(Shared().RoomProgressData.Goals.empty());
    EXPECT_TRUE(Entities<PlayerInteractionObject>().empty());
    EXPECT_EQ(Entities<RefComponent<InteractionObject>>().size(), 3u);
    // Compares the list of all interaction objects with the list of those whose marker is hidden.
    // Equal lists mean that none of the three was missed.
    EXPECT_EQ(Entities<RefComponent<InteractionObject>>(),
              (Entities<RefComponent<InteractionObject>, HideWaypointMarkerView>()));
}

TEST_F(Scenario, WithoutGoalsTheSurvivorHasTheKeyInTheFirstRoundFrameAndTheExitsShow) {
    // No goals to hand out means all goals count as done at once, so the key comes without any
    // interaction.
    Room1().PlayerInteractionObjectsCount = 0;
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::HIDE);
    RunCountdown();
    ASSERT_EQ(Stage(), GameStage::Game);
    EXPECT_TRUE(Shared().RoomProgressData.AllGoalsCompleted);
    EXPECT_TRUE(World().GetPool<HasRoomExitKey>().Has(PlayerEntity()));
    EXPECT_TRUE((Entities<RefComponent<HideAndSeekRoomExit>, HideWaypointMarkerView>().empty()));
}

// Battle mode must be absent through the countdown and present right after it, for the computer
// units and the interaction objects alike. The player is freed by losing LockInput and gets no
// BattleMode.
TEST_F(Scenario, TheCountdownsEndPutsUnitsAndObjectsInBattleModeAndFreesThePlayer) {
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::SEEK);
    Frame(2);  // the computer survivors are built as units once they start
    ASSERT_EQ(Stage(), GameStage::GameStartCD);
    ASSERT_EQ(Entities<Unit>().size(), 6u);  // the player and five survivors
    EXPECT_EQ((Entities<Unit, ControlledByAIBrain>().size()), 5u);
    EXPECT_TRUE(Entities<BattleMode>().empty());
    EXPECT_EQ(Entities<LockInput>().size(), 1u);

    RunCountdown();
    EXPECT_EQ((Entities<Unit, ControlledByAIBrain, BattleMode>().size()), 5u);
    EXPECT_EQ((Entities<RefComponent<InteractionObject>, BattleMode>().size()), 3u);
    EXPECT_FALSE(World().GetPool<BattleMode>().Has(PlayerEntity()));
    EXPECT_TRUE(Entities<LockInput>().empty());
}

// A round that runs out of time with a given number of survivors dead. For the monster 3 of 5 wins
// (6 is at least 5), 2 of 5 loses (4 is less than 5), and 2 of 4 is exactly half and wins.
struct TimeUpCase {
    const char* Name;
    GameType Type;
    int Survivors;  // SurviorsCount, the player survivor included
    int Killed;
    bool Win;
};

class TimeUp : public Scenario, public ::testing::WithParamInterface<TimeUpCase> {};

INSTANTIATE_TEST_SUITE_P(Results, TimeUp,
                         ::testing::Values(TimeUpCase{"SeekFiveThreeDeadWins", GameType::SEEK, 5, 3, true},
                                           TimeUpCase{"SeekFiveTwoDeadLoses", GameType::SEEK, 5, 2, false},
                                           TimeUpCase{"SeekFourTwoDeadWins", GameType::SEEK, 4, 2, true},
                                           TimeUpCase{"HideAlwaysLoses", GameType::HIDE, 5, 4, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The hiding case kills all 4 others of 5 and still loses, since time running out is a loss for a
// survivor whatever happened to the rest.
TEST_P(TimeUp, AtTimeUpTheMonsterWinsWithAtLeastHalfTheSurvivorsDead) {
    const TimeUpCase& c = GetParam();
    Room1().SurviorsCount = c.Survivors;
    ASSERT_NE(BootRound(), nullptr);
    StartRound(c.Type);
    RunCountdown();
    ASSERT_EQ(Stage(), GameStage::Game);
    const std::vector<int> ai = AISurvivorEntities();
    // Guards the indexing below: without enough computer survivors the loop would read past the
    // end of the list.
    ASSERT_GE(static_cast<int>(ai.size()), c.Killed);
    for (int i = 0; i < c.Killed; ++i) World().DelEntity(ai[i]);

    const int frames = RunUntilEnd();
    // The 2 s clock takes 128 ticks. One was spent before counting, 127 are counted, and one more
    // frame lets the scenario see the finished timer, which makes 128 again.
    EXPECT_EQ(frames, 2 * 64);  // RoundTime 2 s, the round's first frame already run
    EXPECT_TRUE(Shared().RoomProgressData.TimeIsUp);
    EXPECT_EQ(Shared().RoomProgressData.KilledSurvivorCount, c.Killed);
    EXPECT_EQ(LastResult(), c.Win ? "win" : "lose");
    EXPECT_TRUE(EndScreenOpen());
    EXPECT_EQ(RoomState().WasMonsterWin, c.Win);
    // A monster's win is stored in its own flag and must not mark the room as won by a survivor.
    EXPECT_FALSE(RoomState().WasSurvivorWin);
}

// With nobody to catch, the win is found as soon as the round is checked. RunCountdown already
// runs the round's first frame, so the stage is GameEnd when it returns and the time has not run
// out.
TEST_F(Scenario, TheMonsterWithoutSurvivorsWinsInTheFirstRoundFrame) {
    Room1().SurviorsCount = 0;
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::SEEK);
    EXPECT_TRUE(Shared().RoomProgressData.SurvivorInfos.empty());
    RunCountdown();
    EXPECT_EQ(Stage(), GameStage::GameEnd);
    EXPECT_FALSE(Shared().RoomProgressData.TimeIsUp);
    EXPECT_EQ(LastResult(), "win");
    EXPECT_TRUE(RoomState().WasMonsterWin);
}

TEST_F(Scenario, KillingEverySurvivorWinsAtOnce) {
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::SEEK);
    RunCountdown();
    for (int e : AISurvivorEntities()) World().DelEntity(e);
    // One frame is enough to notice that all five entities are gone; the clock plays no part.
    Frame();
    EXPECT_EQ(Stage(), GameStage::GameEnd);
    EXPECT_EQ(Shared().RoomProgressData.KilledSurvivorCount, 5);
    EXPECT_EQ(LastResult(), "win");
}

TEST_F(Scenario, TheSurvivorWinsByEnteringAnExitOnlyWithEveryGoalDone) {
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::HIDE);
    RunCountdown();
    ASSERT_EQ(Stage(), GameStage::Game);
    // Entering the exit with a goal still open must neither end the round nor give the key.
    RaiseExitEvent = true;
    Frame();
    EXPECT_EQ(Stage(), GameStage::Game);
    EXPECT_FALSE(World().GetPool<HasRoomExitKey>().Has(PlayerEntity()));

    auto* goal = dynamic_cast<InteractObjectRoomGoal*>(Shared().RoomProgressData.Goals.at(0).get());
    ASSERT_NE(goal, nullptr);
    // Marks the object as finished the way an interaction would, and one frame carries it through:
    // the goal is done, then all goals, then the key is given and the exit's marker shown.
    World().GetPool<FinishInteractionObject>().Add(goal->InteractObjectEntity.Id);
    Frame();
    EXPECT_TRUE(goal->IsDone);
    EXPECT_TRUE(Shared().RoomProgressData.AllGoalsCompleted);
    EXPECT_TRUE(World().GetPool<HasRoomExitKey>().Has(PlayerEntity()));
    EXPECT_TRUE((Entities<RefComponent<HideAndSeekRoomExit>, HideWaypointMarkerView>().empty()));
    // Finishing the goals only opens the way out. The round goes on until the player enters an
    // exit.
    EXPECT_EQ(Stage(), GameStage::Game);

    // The event has to be raised anew, because the flag was cleared when the first one was sent.
    RaiseExitEvent = true;
    Frame();
    EXPECT_EQ(Stage(), GameStage::GameEnd);
    EXPECT_EQ(LastResult(), "win");
    EXPECT_TRUE(RoomState().WasSurvivorWin);
    EXPECT_FALSE(RoomState().WasMonsterWin);
}

// The stage and the screen part here: GameEnd comes in the next frame, while the end screen and
// the result event wait.
TEST_F(Scenario, ADeadSurvivorPlayerEndsTheRoundAtOnceAndSeesTheLossThreeSecondsLater) {
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::HIDE);
    RunCountdown();
    World().DelEntity(PlayerEntity());
    Frame();
    EXPECT_EQ(Stage(), GameStage::GameEnd);
    EXPECT_TRUE(Shared().RoomProgressData.IsDead);
    int frames = 0;
    while (!EndScreenOpen() && frames < 400) {
        // Checked in every waiting frame, so a result reported before the screen opens fails the
        // test.
        EXPECT_EQ(LastResult(), "");
        Frame();
        ++frames;
    }
    // 3 s at 64 frames a second.
    EXPECT_EQ(frames, 192);
    EXPECT_EQ(LastResult(), "lose");
    EXPECT_FALSE(RoomState().WasSurvivorWin);
}

TEST_F(Scenario, WinsAreSavedPerRoleAndKeptAcrossLaterWinsAndLosses) {
    ASSERT_NE(BootRound(), nullptr);
    // Plays one whole round and returns to a new role choice, so calls can follow each other. An
    // ASSERT that fails in here leaves only this lambda, not the test.
    auto playRound = [this](GameType type, int survivors) {
        Room1().SurviorsCount = survivors;
        StartRound(type);
        RunCountdown();
        // 400 frames are ample: a 2 s round ends within 128, and a seek round without survivors is
        // over before this call, which then runs none.
        RunUntilEnd(400);
        ASSERT_TRUE(EndScreenOpen());
        UIMain::Instance()->Get<UI_HS_EndGame>()->OnButton_Continue();
        Frame(2);
        // Continue reloads the scenes, so the old Game pointer is stale and must be looked up
        // again before Stage() or the next round uses it.
        Game = Object::FindObjectOfType<HideAndSeekGame>();
        ASSERT_NE(Game, nullptr);
        ASSERT_EQ(Stage(), GameStage::WaitTypeSelect);
    };
    playRound(GameType::SEEK, 0);  // a win
    EXPECT_TRUE(RoomState().WasMonsterWin);
    EXPECT_FALSE(RoomState().WasSurvivorWin);
    playRound(GameType::HIDE, 5);  // time up: a loss
    EXPECT_EQ(LastResult(), "lose");
    // The loss as a survivor must leave the earlier win as the monster in the save.
    EXPECT_TRUE(RoomState().WasMonsterWin);
    playRound(GameType::SEEK, 0);
    EXPECT_TRUE(RoomState().WasMonsterWin);
    EXPECT_FALSE(RoomState().WasSurvivorWin);
}

TEST_F(Scenario, ContinueAsksForOneAdAndTheNextFrameReloadsBothScenesIntoANewChoice) {
    // Without survivors the seek round ends in its first frame, the shortest way to the end
    // screen.
    Room1().SurviorsCount = 0;
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::SEEK);
    RunCountdown();
    ASSERT_TRUE(EndScreenOpen());
    HideAndSeekGame* before = Game;
    UIMain::Instance()->Get<UI_HS_EndGame>()->OnButton_Continue();
    EXPECT_EQ(game::test::PendingInterstitials(), std::vector<std::string>{"hs game end"});

    Frame();
    // A single frame drops both scenes and loads the mode scene again, leaving the room out until
    // a role is chosen.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName(kRoomScene), nullptr);
    Game = Object::FindObjectOfType<HideAndSeekGame>();
    ASSERT_NE(Game, nullptr);
    EXPECT_NE(Game, before);
    // The reloaded mode needs one more frame before it opens its selection.
    Frame();
    EXPECT_EQ(Stage(), GameStage::WaitTypeSelect);
    EXPECT_TRUE(UIMain::Instance()->IsOpen<UI_HS_SelectGame>());
    EXPECT_TRUE(game::test::PendingInterstitials().empty()) << "the new choice asks for no other ad";
}

TEST_F(Scenario, AnalyticsHearTheChapterRoomRoleAndResult) {
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::HIDE);
    RunCountdown();
    RunUntilEnd();
    // The whole event list is compared, so an extra, missing or reordered event fails too. The
    // result is "lose" because the hiding player does nothing until the time runs out.
    const std::vector<AnalyticsRawEvent> expected = {{"HideSeekLevelStart",
                                                      {{"chapter id", std::string("c1")},
                                                       {"level id", std::string("r1")},
                                                       {"mode type", std::string("hide")}}},
                                                     {"HideSeekLevelEnd",
                                                      {{"chapter id", std::string("c1")},
                                                       {"level id", std::string("r1")},
                                                       {"mode type", std::string("hide")},
                                                       {"result", std::string("lose")}}}};
    EXPECT_EQ(LocalAnalytics::Events(), expected);
}

// ---- bad content ----

struct BadRoomCase {
    const char* Name;
    // Takes the base fixture because BadRoom is declared only after this struct. The functions
    // cast it back, which holds as long as the fixture passed in is a BadRoom, as it is in the
    // test below.
    std::function<void(HideAndSeekRound&)> Spoil;
    GameType Type;
    // The part of the error line that names this fault.
    const char* Gap;
};

class BadRoom : public Scenario, public ::testing::WithParamInterface<BadRoomCase> {
public:
    static void NoRoom(HideAndSeekRound& f) { static_cast<BadRoom&>(f).RoomIsThere = false; }
    static void DisabledRoom(HideAndSeekRound& f) { static_cast<BadRoom&>(f).RoomIsEnabled = false; }
    static void NoMonsterSpawn(HideAndSeekRound& f) { static_cast<BadRoom&>(f).HasMonsterSpawn = false; }
    static void NoSpawnPoints(HideAndSeekRound& f) { static_cast<BadRoom&>(f).SpawnPoints = 0; }
    // Zero survivors is a fault only when hiding, as the player then needs a survivor's spawn
    // point. Seeking with zero is a valid round that is won at once.
    static void ZeroSurvivors(HideAndSeekRound& f) { static_cast<BadRoom&>(f).Room1().SurviorsCount = 0; }
    static void MissingScene(HideAndSeekRound& f) {
        static_cast<BadRoom&>(f).Room1().SceneName = "NoSuchRoom";
    }
};

INSTANTIATE_TEST_SUITE_P(Faults, BadRoom,
                         ::testing::Values(BadRoomCase{"SceneDoesNotLoad", &BadRoom::MissingScene,
                                                       GameType::SEEK, "its scene 'NoSuchRoom' did not load"},
                                           BadRoomCase{"NoRoom", &BadRoom::NoRoom, GameType::SEEK,
                                                       "has no active Room"},
                                           BadRoomCase{"DisabledRoom", &BadRoom::DisabledRoom, GameType::HIDE,
                                                       "has no active Room"},
                                           BadRoomCase{"NoMonsterSpawn", &BadRoom::NoMonsterSpawn,
                                                       GameType::SEEK, "its Room has no MonsterSpawnDummy"},
                                           BadRoomCase{"HideWithoutSpawnPoints", &BadRoom::NoSpawnPoints,
                                                       GameType::HIDE, "no survivor spawn point is kept"},
                                           BadRoomCase{"HideWithZeroSurvivors", &BadRoom::ZeroSurvivors,
                                                       GameType::HIDE, "no survivor spawn point is kept"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(BadRoom, OneErrorLineUnloadsTheRoomAndTheSelectionOpensAgain) {
    const BadRoomCase& c = GetParam();
    // The fault has to be in place before the boot, as it changes the content the round is built
    // from.
    c.Spoil(*this);
    ASSERT_NE(BootRound(), nullptr);
    // Opened after the boot, so only errors from choosing the role and loading the room are
    // counted.
    LogCapture capture;
    PressRole(c.Type);
    Frame(4);
    int lines = 0;
    for (const std::string& text : capture.Texts(LogLevel::Error))
        if (text.find("chapter 'c1', room 'r1'") != std::string::npos) {
            // Only lines naming this chapter and room are counted. Each must give the expected
            // cause, and the count must be 1, so a fault repeated every frame fails.
            ++lines;
            EXPECT_NE(text.find(c.Gap), std::string::npos) << text;
        }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Stage(), GameStage::WaitTypeSelect);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // Nothing of the failed start may remain: no player, no countdown, and no entities of the
    // unloaded room's objects or exits.
    EXPECT_TRUE(Object::FindObjectsOfType<Player>().empty());
    EXPECT_TRUE(Entities<GameStartTimer>().empty());
    EXPECT_TRUE(Entities<RefComponent<InteractionObject>>().empty());
    EXPECT_TRUE(Entities<RefComponent<HideAndSeekRoomExit>>().empty());
    EXPECT_TRUE(UIMain::Instance()->IsOpen<UI_HS_SelectGame>());
}

// Unlike a bad room, this does not stop the round: it reaches the countdown with no survivors at
// all, since in the seek role all of them come from the templates.
TEST_F(Scenario, NoSurvivorTemplatesGiveNoComputerSurvivorsWithOneErrorLine) {
    Chapter1().SurvivorPrefabs.clear();
    ASSERT_NE(BootRound(), nullptr);
    LogCapture capture;
    StartRound(GameType::SEEK);
    ASSERT_EQ(Stage(), GameStage::GameStartCD);
    EXPECT_TRUE(SurvivorEntities().empty());
    int lines = 0;
    for (const std::string& text : capture.Texts(LogLevel::Error))
        if (text.find("chapter 'c1', room 'r1'") != std::string::npos &&
            text.find("no SurvivorPrefabs") != std::string::npos)
            ++lines;
    // One line for the whole spawn, not one for each of the five survivors.
    EXPECT_EQ(lines, 1);
}

struct NoRoleCase {
    const char* Name;
    bool DropChapters;  // else the chapter keeps no rooms
    const char* Line;
};

class NoRole : public Scenario, public ::testing::WithParamInterface<NoRoleCase> {};

INSTANTIATE_TEST_SUITE_P(
    Faults, NoRole,
    ::testing::Values(
        NoRoleCase{"NoChapters", true,
                   "UI_HS_SelectGame: the HideAndSeekConfig has no chapters; no role is offered"},
        NoRoleCase{"ChapterWithoutRooms", false,
                   "UI_HS_SelectGame: chapter 'c1' has no rooms; no role is offered"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_P(NoRole, TheSelectionOffersNoRole) {
    if (GetParam().DropChapters)
        AssetsManager::Settings().HideAndSeekConfig->ChapterConfigs.clear();
    else
        Chapter1().RoomDatas.clear();
    // Opened before the boot here, because the selection screen reports the gap while it opens.
    LogCapture capture;
    ASSERT_NE(BootRound(), nullptr);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{GetParam().Line});
    UI_HS_SelectGame* screen = SelectScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SelectRoomData(), nullptr);
    EXPECT_FALSE(screen->_roleButtonsView->ActiveSelf());
    // Even a direct call past the hidden buttons must start nothing while no room is selected.
    System()->SelectRole(GameType::SEEK);
    Frame(3);
    EXPECT_EQ(Stage(), GameStage::WaitTypeSelect);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}
