// The hide-and-seek lists: the goals and survivors on the in-game screen as the round fills and
// updates them, the end screen's lists, and the one cell-list pattern (count, order, reuse).
#include "HideAndSeekTestSupport.h"
#include "game/world/hideandseek/HideAndSeekRoomGoal.h"
#include "game/world/hideandseek/HideAndSeekRoomGoalsHud.h"
#include "game/world/hideandseek/SurvivorInfosPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Checks that the cell lists follow their data, both in a running round and when SetContent is
// called by hand. SetUp writes one cell prefab per list and uses the same two list components on
// the in-game and the end screen. In the round tests the data is changed in the shared room
// progress and the cells are read after a Frame; the others build their goals with Goals and need
// only BootRound. FixedGoal stands for a goal whose state the test alone decides.
struct FixedGoal final : HideAndSeekRoomGoal {
    // Its own check never reports the goal as done, so IsDone is true only where a test sets it.
    bool CheckIsDone() override { return false; }
};

// The list is taken by value so that each description can be moved into its goal. The goals keep
// the order of the descriptions, which the tests rely on when they compare cells by index.
std::vector<std::shared_ptr<HideAndSeekRoomGoal>> Goals(std::vector<std::string> descriptions) {
    std::vector<std::shared_ptr<HideAndSeekRoomGoal>> goals;
    for (std::string& d : descriptions) {
        auto goal = std::make_shared<FixedGoal>();
        goal->Description = std::move(d);
        goals.push_back(std::move(goal));
    }
    return goals;
}

class Lists : public HideAndSeekRound {
protected:
    void SetUp() override {
        HideAndSeekRound::SetUp();
        // The description has two texts, one drawn as the shadow of the other, and the tests check
        // both because a cell has to fill each of them.
        Write("GoalCell.json", R"({"name": "GoalCell", "components": [{"$type": "HideAndSeekRoomGoalCell",
            "_descriptionText1": {"$obj": "t1", "$comp": "Text"}, "_descriptionText2": {"$obj": "t2", "$comp": "Text"},
            "_completeView": {"$obj": "done"}, "_notCompleteView": {"$obj": "open"}}],
          "children": [{"id": "t1", "name": "Shadow", "components": [{"$type": "Text"}]},
                       {"id": "t2", "name": "Face", "components": [{"$type": "Text"}]},
                       {"id": "done", "name": "Done"}, {"id": "open", "name": "Open"}]})");
        // The id self belongs to the root object, so the cell's background is the Image on the
        // cell itself and not on a child.
        Write("SurvivorCell.json", R"({"name": "SurvivorCell", "components": [{"$type": "Image"},
            {"$type": "SurvivorInfoCell", "_back": {"$obj": "self", "$comp": "Image"},
             "_icon": {"$obj": "icon", "$comp": "Image"}, "_killedView": {"$obj": "killed"}}],
          "id": "self",
          "children": [{"id": "icon", "name": "Icon", "components": [{"$type": "Image"}]},
                       {"id": "killed", "name": "Killed"}]})");
        // This text and the next one are spliced into both screens. They refer to their holders by
        // id, so each screen has to contain objects named goalCells and survivorCells by id.
        const std::string goals = R"({"$type": "HideAndSeekRoomGoalsHud",
            "_cellPrefab": {"$template": "GoalCell", "$comp": "HideAndSeekRoomGoalCell"}, "_cellsHolder": {"$obj": "goalCells"}})";
        const std::string survivors = R"({"$type": "SurvivorInfosPanel",
            "_cellPrefab": {"$template": "SurvivorCell", "$comp": "SurvivorInfoCell"}, "_cellsHolder": {"$obj": "survivorCells"}})";
        Write("Ingame.json", R"({"name": "Ingame", "components": [{"$type": "UI_HS_Ingame",
            "startTimer": {"$obj": "start", "$comp": "Text"}, "gameTimer": {"$obj": "clock", "$comp": "Text"},
            "RoomGoalsHud": {"$obj": "goals", "$comp": "HideAndSeekRoomGoalsHud"},
            "SurvivorInfosPanel": {"$obj": "survivors", "$comp": "SurvivorInfosPanel"}}],
          "children": [{"id": "start", "name": "StartTimer", "components": [{"$type": "Text"}]},
                       {"id": "clock", "name": "GameTimer", "components": [{"$type": "Text"}]},
                       {"id": "goals", "name": "Goals", "components": [)" + goals + R"(],
                        "children": [{"id": "goalCells", "name": "Cells"}]},
                       {"id": "survivors", "name": "Survivors", "components": [)" + survivors + R"(],
                        "children": [{"id": "survivorCells", "name": "Cells"}]}]})");
        Write("EndGame.json", R"({"name": "EndGame", "components": [{"$type": "UI_HS_EndGame",
            "_monsterPanel": {"$obj": "monster", "$comp": "UI_HS_MonsterEndGamePanel"},
            "_survivorPanel": {"$obj": "survivor", "$comp": "UI_HS_SurvivorEndGamePanel"}}],
          "children": [{"id": "monster", "name": "MonsterPanel", "components": [
                          {"$type": "UI_HS_MonsterEndGamePanel", "_survivorInfosPanel": {"$obj": "survivors", "$comp": "SurvivorInfosPanel"}}],
                        "children": [{"id": "survivors", "name": "Survivors", "components": [)" + survivors + R"(],
                                      "children": [{"id": "survivorCells", "name": "Cells"}]}]},
                       {"id": "survivor", "name": "SurvivorPanel", "components": [
                          {"$type": "UI_HS_SurvivorEndGamePanel", "_goals": {"$obj": "goals", "$comp": "HideAndSeekRoomGoalsHud"}}],
                        "children": [{"id": "goals", "name": "Goals", "components": [)" + goals + R"(],
                                      "children": [{"id": "goalCells", "name": "Cells"}]}]}]})");
    }
    // Gives null when the boot fails or when the screen is not open after the countdown, so a
    // test's ASSERT_NE covers both.
    UI_HS_Ingame* InRound(GameType role) {
        if (!BootRound()) return nullptr;
        StartRound(role);
        RunCountdown();
        return UIMain::Instance()->IsOpen<UI_HS_Ingame>() ? UIMain::Instance()->Get<UI_HS_Ingame>() : nullptr;
    }
    static bool Shows(const ObjRef<GameObject>& view) { return view && view->ActiveSelf(); }
};

}  // namespace

TEST_F(Lists, GoalCellsShowTheirGoalsAndSwitchToCompleteAsGoalsAreDone) {
    UI_HS_Ingame* ingame = InRound(GameType::HIDE);
    ASSERT_NE(ingame, nullptr);
    const auto& goals = Shared().RoomProgressData.Goals;
    ASSERT_FALSE(goals.empty());
    const auto& cells = ingame->RoomGoalsHud->Cells();
    // The counts are compared before the loop, because it uses one index for both lists.
    ASSERT_EQ(cells.size(), goals.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->_descriptionText1->text, goals[i]->Description);
        EXPECT_EQ(cells[i]->_descriptionText2->text, goals[i]->Description);
        EXPECT_FALSE(Shows(cells[i]->_completeView));
        EXPECT_TRUE(Shows(cells[i]->_notCompleteView));
    }
    // Set directly on the goal that the round shares with the cell. Nothing calls SetContent here,
    // so the switch has to come from the frame's own update.
    goals[0]->IsDone = true;
    Frame();
    EXPECT_TRUE(Shows(cells[0]->_completeView));
    EXPECT_FALSE(Shows(cells[0]->_notCompleteView));
}

TEST_F(Lists, ASurvivorCellShowsItsKilledViewExactlyWhenItsEntityIsGone) {
    UI_HS_Ingame* ingame = InRound(GameType::SEEK);
    ASSERT_NE(ingame, nullptr);
    const auto& infos = Shared().RoomProgressData.SurvivorInfos;
    // The test deletes the survivor at index 1 and needs at least one other to show that its cell
    // stays unchanged.
    ASSERT_GE(infos.size(), 2u);
    const auto& cells = ingame->SurvivorInfosPanel->Cells();
    ASSERT_EQ(cells.size(), infos.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->_back->color, infos[i].Color);
        EXPECT_FALSE(Shows(cells[i]->_killedView));
    }
    // Only the entity goes; its entry stays in the infos, so the number of cells and their order
    // remain and the index still fits.
    World().DelEntity(infos[1].Entity.Id);
    Frame();
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(Shows(cells[i]->_killedView), i == 1) << i;
}

TEST_F(Lists, AListKeepsOneCellPerEntryReusingTheFirstOnesAndDroppingTheLast) {
    ASSERT_NE(BootRound(), nullptr);
    UI_HS_Ingame* ingame = UIMain::Instance()->Get<UI_HS_Ingame>();
    ASSERT_NE(ingame, nullptr);
    HideAndSeekRoomGoalsHud& hud = *ingame->RoomGoalsHud;
    hud.SetContent(Goals({"a", "b", "c"}));
    ASSERT_EQ(hud.Cells().size(), 3u);
    // These references are kept to tell reuse from replacement: the first must still equal the
    // cell at index 0 later, and the third must turn false once its object is destroyed.
    const ObjRef<HideAndSeekRoomGoalCell> first = hud.Cells()[0];
    const ObjRef<HideAndSeekRoomGoalCell> third = hud.Cells()[2];
    hud.SetContent(Goals({"x"}));
    // Gives the surplus cells a frame to be destroyed before the reference to the third is tested.
    Frame();
    ASSERT_EQ(hud.Cells().size(), 1u);
    EXPECT_EQ(hud.Cells()[0], first);
    EXPECT_EQ(first->_descriptionText1->text, "x");
    EXPECT_FALSE(third);  // the surplus cells are destroyed
    // Growing from one entry to two keeps the first cell and makes one new cell, which must get
    // the text q and sit under the holder.
    hud.SetContent(Goals({"p", "q"}));
    ASSERT_EQ(hud.Cells().size(), 2u);
    EXPECT_EQ(hud.Cells()[0], first);
    EXPECT_EQ(hud.Cells()[1]->_descriptionText1->text, "q");
    EXPECT_EQ(hud.Cells()[1]->GetTransform()->Parent(), hud._cellsHolder.Get());
    // Counts the holder's children and not the list, so a dropped cell that stayed behind in the
    // scene would show up: three were made at first, and two may be left.
    EXPECT_EQ(hud._cellsHolder->ChildCount(), 2u);
}

TEST_F(Lists, TheEndScreenListsTheGoalsForASurvivorAndTheSurvivorsForTheMonster) {
    ASSERT_NE(BootRound(), nullptr);
    UI_HS_EndGame* end = UIMain::Instance()->Get<UI_HS_EndGame>();
    ASSERT_NE(end, nullptr);
    end->Show();
    // Built by hand and passed straight to SetContent, so the end screen is tested without playing
    // a round to its end.
    HideAndSeekSharedData shared;
    shared.RoomProgressData.Goals = Goals({"one", "two"});
    shared.RoomProgressData.Goals[1]->IsDone = true;
    // The three entries are default ones without a living entity, which is why each cell is
    // expected to show its killed view.
    shared.RoomProgressData.SurvivorInfos.resize(3);
    shared.gameType = GameType::HIDE;
    end->SetContent(shared);
    const auto& goalCells = end->_survivorPanel->_goals->Cells();
    ASSERT_EQ(goalCells.size(), 2u);
    EXPECT_EQ(goalCells[0]->_descriptionText2->text, "one");
    EXPECT_FALSE(Shows(goalCells[0]->_completeView));
    EXPECT_TRUE(Shows(goalCells[1]->_completeView));
    // The same data is passed again with only the role changed, so the role alone decides which
    // panel is filled: goals for HIDE, survivors for SEEK.
    shared.gameType = GameType::SEEK;
    end->SetContent(shared);
    const auto& survivorCells = end->_monsterPanel->_survivorInfosPanel->Cells();
    ASSERT_EQ(survivorCells.size(), 3u);
    for (const auto& cell : survivorCells) EXPECT_TRUE(Shows(cell->_killedView));  // no entity: gone
}
