// The hide-and-seek screens as the round fills them: the countdown and clock labels, the end
// screen's reason by role and outcome, and the selection's start room on a new save.
#include "HideAndSeekTestSupport.h"
#include "game/frame/save/GameState.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Fills the hide-and-seek screens and reads back their labels and visible panels. Some tests hand
// values straight to a screen, which Open boots and shows for them; others play a real round or
// change the save and check what the screens made of it. The screens come from UIMain, so the
// round must be booted before one is fetched.
class Screens : public HideAndSeekRound {
protected:
    template <class T>
    T* Open() {
        // Boots only when no round is running, so a test that booted with its own content keeps
        // it. The result is null if UIMain has no such screen.
        if (!Game) BootRound();
        T* screen = UIMain::Instance()->Get<T>();
        if (screen) screen->Show();
        return screen;
    }
};

struct StartTimerCase {
    float Seconds;
    const char* Text;  // null: hidden
};

}  // namespace

TEST_F(Screens, TheCountdownShowsTheNearestWholeSecondHalvesToEvenAndHidesAtZero) {
    UI_HS_Ingame* ingame = Open<UI_HS_Ingame>();
    ASSERT_NE(ingame, nullptr);
    for (const StartTimerCase& c :
         {StartTimerCase{4.75f, "5"}, StartTimerCase{2.5f, "2"}, StartTimerCase{3.5f, "4"},
          StartTimerCase{0.4f, "0"}, StartTimerCase{0.0f, nullptr}}) {
        ingame->StartTimer(c.Seconds);
        GameObject* label = ingame->startTimer->GetGameObject();
        EXPECT_EQ(label->ActiveSelf(), c.Text != nullptr) << c.Seconds;
        if (c.Text) {
            EXPECT_EQ(ingame->startTimer->text, c.Text) << c.Seconds;
        }
    }
}

// The clock cuts fractions off where the countdown rounds: 59.9 s reads 00:59, not 01:00. Both
// parts are padded to two digits.
TEST_F(Screens, TheRoundClockShowsMinutesAndSeconds) {
    UI_HS_Ingame* ingame = Open<UI_HS_Ingame>();
    ASSERT_NE(ingame, nullptr);
    for (const auto& [seconds, text] : std::vector<std::pair<float, std::string>>{
             {60.0f, "01:00"}, {65.0f, "01:05"}, {59.9f, "00:59"}, {0.0f, "00:00"}, {600.0f, "10:00"}}) {
        ingame->GameTimer(seconds);
        EXPECT_EQ(ingame->gameTimer->text, text) << seconds;
    }
}

TEST_F(Screens, ARoundOfSixtySecondsStartsTheClockAtOneMinuteAndCountsDownFromFive) {
    Room1().RoundPrepareTime = 5;
    Room1().RoundTime = 60;
    ASSERT_NE(BootRound(), nullptr);
    UIMain::Instance()->Get<UI_HS_SelectGame>()->OnButton_Seek();
    Frame(3);
    ASSERT_EQ(Stage(), GameStage::GameStartCD);
    UI_HS_Ingame* ingame = UIMain::Instance()->Get<UI_HS_Ingame>();
    ASSERT_TRUE(UIMain::Instance()->IsOpen<UI_HS_Ingame>());
    // The clock already shows the full round time during the countdown, before the round's timer
    // runs.
    EXPECT_EQ(ingame->gameTimer->text, "01:00");
    std::vector<std::string> shown;
    // The 5 s countdown takes 320 frames; two more carry the loop safely into the round.
    for (int i = 0; i < 5 * 64 + 2; ++i) {
        Frame();
        const bool visible = ingame->startTimer->GetGameObject()->ActiveSelf();
        const std::string text = visible ? ingame->startTimer->text : std::string("-");
        // Records a text only when it changes, so a label that jumped back would show up as an
        // extra entry. "-" stands for the hidden label.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    // Each label shows the nearest whole second, the halves (4.5 s, 3.5 s, ...) the even one.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0", "-"}));
    EXPECT_EQ(Stage(), GameStage::Game);
    // Only a few frames have passed, but anything below 60 s is cut down to 59.
    EXPECT_EQ(ingame->gameTimer->text, "00:59");
}

// The outcome fields that SetContent reads from the shared data, with the text they should lead
// to. Survivors and Killed matter for the monster; Dead, TimeUp and GoalsDone for the survivor.
struct EndCase {
    const char* Name;
    GameType Type;
    int Survivors;
    int Killed;
    bool Dead;
    bool TimeUp;
    bool GoalsDone;
    const char* Reason;
};

class EndReason : public Screens, public ::testing::WithParamInterface<EndCase> {};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, EndReason,
    ::testing::Values(EndCase{"SurvivorDied", GameType::HIDE, 5, 0, true, false, true, "You Lose!"},
                      EndCase{"SurvivorTimeUp", GameType::HIDE, 5, 0, false, true, true, "Time Is Up!"},
                      EndCase{"SurvivorEscaped", GameType::HIDE, 5, 0, false, false, true, "You Won!"},
                      EndCase{"MonsterHalfDead", GameType::SEEK, 4, 2, false, true, false, "You Won!"},
                      EndCase{"MonsterTooFewDead", GameType::SEEK, 5, 2, false, true, false, "Time Is Up!"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first two cases have all goals done and still lose, so death and time running out come
// before the goals. For the monster 2 of 4 dead wins even at time up, while 2 of 5 is less than
// half.
TEST_P(EndReason, TheReasonFollowsTheRoleAndTheOutcome) {
    const EndCase& c = GetParam();
    UI_HS_EndGame* end = Open<UI_HS_EndGame>();
    ASSERT_NE(end, nullptr);
    // Built by hand, so each outcome is tested without playing a round to reach it.
    HideAndSeekSharedData shared;
    shared.gameType = c.Type;
    // The number of entries is the survivor total against which the killed count is weighed.
    shared.RoomProgressData.SurvivorInfos.resize(c.Survivors);
    shared.RoomProgressData.KilledSurvivorCount = c.Killed;
    shared.RoomProgressData.IsDead = c.Dead;
    shared.RoomProgressData.TimeIsUp = c.TimeUp;
    shared.RoomProgressData.AllGoalsCompleted = c.GoalsDone;
    end->SetContent(shared);
    const bool seek = c.Type == GameType::SEEK;
    // Exactly one panel is active, chosen by role, and the reason is then read from that one.
    EXPECT_EQ(end->_monsterPanel->GetGameObject()->ActiveSelf(), seek);
    EXPECT_EQ(end->_survivorPanel->GetGameObject()->ActiveSelf(), !seek);
    const Text* reason =
        seek ? end->_monsterPanel->_reasonText.Get() : end->_survivorPanel->_reasonText.Get();
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->text, c.Reason);
}

TEST_F(Screens, ANewSaveSelectsTheFirstChaptersFirstRoomAndAWinMovesToTheNext) {
    // Replaces the chapter with one of two rooms, and must be written before the boot loads it.
    Write("Chapter1.json", R"({"$type": "HideAndSeekChapterConfig", "Id": "c1", "Name": "First",
        "RoomDatas": [{"Id": "r1", "Name": "Hall", "SceneName": "TestRoom"},
                      {"Id": "r2", "Name": "Cellar", "SceneName": "TestRoom"}]})");
    ASSERT_NE(BootRound(), nullptr);
    UI_HS_SelectGame* select = SelectScreen();
    ASSERT_NE(select->SelectChapterConfig(), nullptr);
    EXPECT_EQ(select->SelectChapterConfig()->Id, "c1");
    ASSERT_NE(select->SelectRoomData(), nullptr);
    EXPECT_EQ(select->SelectRoomData()->Id, "r1");
    EXPECT_EQ(select->_roomNameText->text, "Hall");
    EXPECT_TRUE(select->_roleButtonsView->ActiveSelf());
    // The round uses the very room and chapter shown on the screen, compared by pointer and not by
    // id.
    EXPECT_EQ(Shared().RoomProgressData.RoomData, select->SelectRoomData());
    EXPECT_EQ(Shared().RoomProgressData.ChapterConfig, select->SelectChapterConfig());

    Facade::State().HideAndSeekState.GetOrCreateChapterState("c1").GetOrCreateRoomState("r1").WasSurvivorWin =
        true;
    // Filling the screen again makes the choice anew from the changed save. The win here is a
    // survivor's and the one below a monster's, so a win in either role is enough to move past a
    // room.
    select->SetContent(AssetsManager::Settings().HideAndSeekConfig->ChapterConfigs);
    EXPECT_EQ(select->SelectRoomData()->Id, "r2");
    // Both won: the last room stays selected.
    Facade::State().HideAndSeekState.GetOrCreateChapterState("c1").GetOrCreateRoomState("r2").WasMonsterWin =
        true;
    select->SetContent(AssetsManager::Settings().HideAndSeekConfig->ChapterConfigs);
    EXPECT_EQ(select->SelectRoomData()->Id, "r2");
}
