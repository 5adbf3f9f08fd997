// The chapter's room cells on the selection screen: locks until the room before is won in either
// role, the start room, clicks on locked and unlocked cells, and the complete view.
#include "HideAndSeekTestSupport.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Replaces the single-room chapter with three rooms that share one scene and weapon and differ in
// id and name, which is enough to tell which cell is selected.
class RoomCells : public HideAndSeekRound {
protected:
    void SetUp() override {
        // The base SetUp comes first because it writes Chapter1.json and SelectGame.json as well,
        // and the later write is the one that must stay.
        HideAndSeekRound::SetUp();
        std::string rooms;
        // The comma is chosen while the string is still empty or not, so it goes before r2 and r3
        // but not before r1, and the JSON list stays valid.
        for (const char* id : {"r1", "r2", "r3"})
            rooms += std::string(rooms.empty() ? "" : ",") + R"({"Id": ")" + id + R"(", "Name": "Room )" + id +
                     R"(", "SceneName": "TestRoom", "MonsterWeaponConfig": {"$asset": "Claws"},
                        "MonsterPrefab": {"$template": "Monster"}, "RoundPrepareTime": 1, "RoundTime": 2})";
        Write("Chapter1.json", R"({"$type": "HideAndSeekChapterConfig", "Id": "c1", "Name": "First",
            "RoomDatas": [)" + rooms + R"(], "SurvivorPrefabs": [{"$template": "SurvivorA"}]})");
        // The root has the id "self" so that _button can point at the Button on the same object as
        // the RoomCell. The complete view sits on a child with five views of its own, one for both
        // roles and a won and an open one for each role.
        Write("RoomCell.json", R"({"name": "RoomCell", "components": [{"$type": "Button"}, {"$type": "RoomCell",
            "_nameText": {"$obj": "name", "$comp": "Text"}, "_button": {"$obj": "self", "$comp": "Button"},
            "_selectView": {"$obj": "select"}, "_lockView": {"$obj": "lock"},
            "_completeView": {"$obj": "complete", "$comp": "CompleteViewRoomCell"}}], "id": "self",
          "children": [{"id": "name", "name": "Name", "components": [{"$type": "Text"}]},
                       {"id": "select", "name": "Select"}, {"id": "lock", "name": "Lock"},
                       {"id": "complete", "name": "Complete", "components": [{"$type": "CompleteViewRoomCell",
                          "_completeView": {"$obj": "both"}, "_completeSurvivorGameView": {"$obj": "survivorWon"},
                          "_notCompleteSurvivorGameView": {"$obj": "survivorOpen"},
                          "_completeMonsterGameView": {"$obj": "monsterWon"}, "_notCompleteMonsterGameView": {"$obj": "monsterOpen"}}],
                        "children": [{"id": "both", "name": "Both"}, {"id": "survivorWon", "name": "SurvivorWon"},
                                     {"id": "survivorOpen", "name": "SurvivorOpen"}, {"id": "monsterWon", "name": "MonsterWon"},
                                     {"id": "monsterOpen", "name": "MonsterOpen"}]}]})");
        // The roles object has no buttons here, since these tests stay on the selection screen and
        // do not start a round. The prefab reference names a component as well as a template,
        // because the chapter cell needs the RoomCell and not its object.
        Write("SelectGame.json", R"({"name": "SelectGame", "components": [{"$type": "UI_HS_SelectGame",
            "_roleButtonsView": {"$obj": "roles"}, "_roomNameText": {"$obj": "roomName", "$comp": "Text"}, "_chapterCell": {"$obj": "chapter", "$comp": "HideAndSeekChapterCell"}}],
          "children": [{"id": "roles", "name": "Roles"},
                       {"id": "roomName", "name": "RoomName", "components": [{"$type": "Text"}]},
                       {"id": "chapter", "name": "Chapter", "components": [{"$type": "HideAndSeekChapterCell",
                          "_numberText": {"$obj": "number", "$comp": "Text"},
                          "_cellPrefab": {"$template": "RoomCell", "$comp": "RoomCell"}, "_cellsHolder": {"$obj": "cells"}}],
                        "children": [{"id": "number", "name": "Number", "components": [{"$type": "Text"}]},
                                     {"id": "cells", "name": "Cells"}]}]})");
    }
    // Gives the live save entry and creates it when missing, so even reading through this adds the
    // room to the save. Set the flags before BootRound, which builds the screen from them. The
    // chapter id must match the one in Chapter1.json.
    HideAndSeekRoomState& Room(const char* id) {
        return Facade::State().HideAndSeekState.GetOrCreateChapterState("c1").GetOrCreateRoomState(id);
    }
    HideAndSeekChapterCell* Chapter() { return SelectScreen()->_chapterCell.Get(); }
    // Looks at the view's own switch and not at its parents, so the result does not depend on
    // whether the screen around it is active. An unset reference counts as not shown.
    static bool Shows(const ObjRef<GameObject>& view) { return view && view->ActiveSelf(); }
    // One value per cell in the order of the rooms, so {false, true, true} means that r1 is open
    // while r2 and r3 are locked.
    std::vector<bool> Locks() {
        std::vector<bool> out;
        for (const auto& cell : Chapter()->Cells()) out.push_back(Shows(cell->_lockView));
        return out;
    }
    std::vector<bool> Selects() {
        std::vector<bool> out;
        for (const auto& cell : Chapter()->Cells()) out.push_back(Shows(cell->_selectView));
        return out;
    }
};

}  // namespace

TEST_F(RoomCells, ANewSaveSelectsRoomOneLocksTheRestAndIgnoresClicksOnLockedCells) {
    ASSERT_NE(BootRound(), nullptr);
    ASSERT_NE(Chapter(), nullptr);
    ASSERT_EQ(Chapter()->Cells().size(), 3u);
    EXPECT_EQ(Chapter()->_numberText->text, "Chapter 1");
    EXPECT_EQ(Locks(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Selects(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(SelectScreen()->SelectRoomData()->Id, "r1");
    // The third cell is locked, so the click must change neither the highlight nor the room that a
    // round would start with. Both are checked because they are read from different places.
    Chapter()->Cells()[2]->Click();
    EXPECT_EQ(Selects(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(SelectScreen()->SelectRoomData()->Id, "r1");
}

TEST_F(RoomCells, AWinInEitherRoleUnlocksTheNextRoomWhichIsSelectedAndUnlockedCellsTakeClicks) {
    // Both roles run on the same save. Each pass sets one flag and clears the other, so the second
    // pass cannot succeed on the survivor win left by the first.
    for (bool survivor : {true, false}) {
        SCOPED_TRACE(survivor ? "survivor win" : "monster win");
        (survivor ? Room("r1").WasSurvivorWin : Room("r1").WasMonsterWin) = true;
        (survivor ? Room("r1").WasMonsterWin : Room("r1").WasSurvivorWin) = false;
        ASSERT_NE(BootRound(), nullptr);
        // A win opens just the next room: r2 is free and r3 stays locked, because r2 itself has no
        // win yet.
        EXPECT_EQ(Locks(), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(Selects(), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(SelectScreen()->SelectRoomData()->Id, "r2");
        EXPECT_EQ(SelectScreen()->_roomNameText->text, "Room r2");
        // r1 is already won but still takes clicks, so a room can be played again. The highlight,
        // the room data and the name text have to move together.
        Chapter()->Cells()[0]->Click();
        EXPECT_EQ(Selects(), (std::vector<bool>{true, false, false}));
        EXPECT_EQ(SelectScreen()->SelectRoomData()->Id, "r1");
        EXPECT_EQ(SelectScreen()->_roomNameText->text, "Room r1");
    }
}

// r1 is won in both roles and r2 in one, so the two cells show the full view and the half-finished
// one side by side.
TEST_F(RoomCells, ARoomWonInBothRolesShowsTheCompleteView) {
    Room("r1").WasSurvivorWin = true;
    Room("r1").WasMonsterWin = true;
    Room("r2").WasSurvivorWin = true;
    ASSERT_NE(BootRound(), nullptr);
    const CompleteViewRoomCell& both = *Chapter()->Cells()[0]->_completeView;
    const CompleteViewRoomCell& one = *Chapter()->Cells()[1]->_completeView;
    EXPECT_TRUE(Shows(both._completeView));
    EXPECT_TRUE(Shows(both._completeSurvivorGameView));
    EXPECT_TRUE(Shows(both._completeMonsterGameView));
    // A single win is not enough for the shared view, although it does unlock the next room. The
    // survivor side shows as won and the monster side as still open.
    EXPECT_FALSE(Shows(one._completeView));
    EXPECT_TRUE(Shows(one._completeSurvivorGameView));
    EXPECT_FALSE(Shows(one._notCompleteSurvivorGameView));
    EXPECT_FALSE(Shows(one._completeMonsterGameView));
    EXPECT_TRUE(Shows(one._notCompleteMonsterGameView));
}
