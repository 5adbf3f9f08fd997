// Chapter paging on the selection screen: the next chapter's locks (rooms to win, then a rewarded
// ad), the unlock by a scripted ad result, the chapter number, and a reward that comes after the
// screen is gone.
#include "HideAndSeekTestSupport.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Checks the paging between chapters by writing a two-chapter config and a selection screen as
// JSON, booting the round's world and calling the screen's button handlers directly. Control runs
// from the save state through the screen's lock status to a rewarded-ad request, whose success
// callback the test calls itself in place of an ad. Wins go into the save before BootRound,
// because the tests read the screen as it opened. The unlock is checked in the save as well as on
// the screen, since the screen may be gone by then.
class Chapters : public HideAndSeekRound {
protected:
    void SetUp() override {
        HideAndSeekRound::SetUp();
        Write("HideAndSeekConfig.json", R"({"$type": "HideAndSeekConfig",
            "ChapterConfigs": [{"$asset": "Chapter1"}, {"$asset": "Chapter2"}],
            "SurvivorPlayerConfig": {"$asset": "SurvivorPlayerConfig"},
            "MonsterPlayerConfig": {"$asset": "MonsterPlayerConfig"}})");
        Write("Chapter2.json", R"({"$type": "HideAndSeekChapterConfig", "Id": "c2", "Name": "Second",
            "RoomDatas": [{"Id": "r2", "Name": "Yard", "SceneName": "TestRoom",
                           "MonsterWeaponConfig": {"$asset": "Claws"}, "MonsterPrefab": {"$template": "Monster"}}],
            "SurvivorPrefabs": [{"$template": "SurvivorA"}]})");
        Write("SelectGame.json", R"({"name": "SelectGame", "components": [{"$type": "UI_HS_SelectGame",
            "_chapterNameText": {"$obj": "chapter", "$comp": "Text"}, "_roomNameText": {"$obj": "room", "$comp": "Text"},
            "_roleButtonsView": {"$obj": "roles"}, "_numberText": {"$obj": "number", "$comp": "Text"},
            "_nextChapterButtonView": {"$obj": "next"}, "_previousChapterButtonView": {"$obj": "previous"},
            "_nextChapterButton": {"$obj": "next", "$comp": "Button"}, "_previousChapterButton": {"$obj": "previous", "$comp": "Button"},
            "_nextChapterAllCompleteRoomLockView": {"$obj": "roomsLock"}, "_nextChapterAdsLockView": {"$obj": "adLock"}}],
          "children": [{"id": "chapter", "name": "Chapter", "components": [{"$type": "Text"}]},
                       {"id": "number", "name": "Number", "components": [{"$type": "Text"}]},
                       {"id": "room", "name": "RoomName", "components": [{"$type": "Text"}]},
                       {"id": "roles", "name": "Roles"},
                       {"id": "next", "name": "Next", "components": [{"$type": "Button"}],
                        "children": [{"id": "roomsLock", "name": "RoomsLock"}, {"id": "adLock", "name": "AdLock"}]},
                       {"id": "previous", "name": "Previous", "components": [{"$type": "Button"}]}]})");
    }
    // A monster win alone is enough for the room to count as won, and r1 is all it takes to move
    // the lock from RoomsNotCompleted to NoAds. GetOrCreate adds the entries a new save does not
    // have yet.
    void WinChapterOne() {
        Facade::State().HideAndSeekState.GetOrCreateChapterState("c1").GetOrCreateRoomState("r1").WasMonsterWin = true;
    }
    // An unbound reference counts as hidden, so only an EXPECT_TRUE also proves that the JSON
    // bound the field.
    static bool Shows(const ObjRef<GameObject>& view) { return view && view->ActiveSelf(); }
};

}  // namespace

TEST_F(Chapters, ANewSaveOpensOnChapterOneWhoseNextButtonDoesNothingWhileItsRoomsAreNotWon) {
    ASSERT_NE(BootRound(), nullptr);
    UI_HS_SelectGame* screen = SelectScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SelectChapterIndex(), 0);
    EXPECT_EQ(screen->_numberText->text, "Chapter 1");
    EXPECT_EQ(screen->NextChapterLockStatus(), ChapterLockStatus::RoomsNotCompleted);
    EXPECT_TRUE(Shows(screen->_nextChapterAllCompleteRoomLockView));
    EXPECT_FALSE(Shows(screen->_nextChapterAdsLockView));
    EXPECT_TRUE(Shows(screen->_nextChapterButtonView));
    EXPECT_FALSE(Shows(screen->_previousChapterButtonView));
    // The press must change neither the index nor the ad requests: while rooms are still to be
    // won, no ad is offered as a way past them.
    screen->OnButton_NextChapter();
    EXPECT_EQ(screen->SelectChapterIndex(), 0);
    EXPECT_TRUE(PendingRewardRequests().empty());
}

TEST_F(Chapters, WithEveryRoomWonARewardedAdUnlocksChapterTwoAndTheNextOpeningStartsThere) {
    WinChapterOne();
    ASSERT_NE(BootRound(), nullptr);
    UI_HS_SelectGame* screen = SelectScreen();
    ASSERT_EQ(screen->SelectChapterIndex(), 0);
    EXPECT_EQ(screen->NextChapterLockStatus(), ChapterLockStatus::NoAds);
    EXPECT_TRUE(Shows(screen->_nextChapterAdsLockView));
    EXPECT_FALSE(Shows(screen->_nextChapterAllCompleteRoomLockView));
    screen->OnButton_NextChapter();
    const auto requests = PendingRewardRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The request names the chapter to be opened, c2, while the reward is stored on the chapter
    // before it, in c1's UnlockNextChapterByAds.
    EXPECT_EQ(requests[0]->ItemId, "c2");
    EXPECT_EQ(requests[0]->Tag1, "");
    EXPECT_EQ(requests[0]->Tag2, "");
    EXPECT_EQ(screen->SelectChapterIndex(), 0);  // nothing before the reward
    requests[0]->OnSuccessfully();
    EXPECT_TRUE(Facade::State().HideAndSeekState.GetOrCreateChapterState("c1").UnlockNextChapterByAds);
    EXPECT_EQ(screen->SelectChapterIndex(), 1);
    EXPECT_EQ(screen->_numberText->text, "Chapter 2");
    // Index 1 is the last of the two chapters, so there is no next one to offer.
    EXPECT_FALSE(Shows(screen->_nextChapterButtonView));
    EXPECT_TRUE(Shows(screen->_previousChapterButtonView));
    screen->OnButton_PreviousChapter();
    EXPECT_EQ(screen->SelectChapterIndex(), 0);
    EXPECT_EQ(screen->NextChapterLockStatus(), ChapterLockStatus::None);
    screen->OnButton_NextChapter();  // unlocked: straight on, no ad
    EXPECT_EQ(screen->SelectChapterIndex(), 1);
    // The answered request stays in this list, so a size of 1 means that the second press asked
    // for no new ad.
    EXPECT_EQ(PendingRewardRequests().size(), 1u);

    // Filling the screen again with the same two chapters must not fall back to index 0, where a
    // save without the unlock opens.
    screen->SetContent(AssetsManager::Settings().HideAndSeekConfig->ChapterConfigs);
    EXPECT_EQ(screen->SelectChapterIndex(), 1);
}

TEST_F(Chapters, ARewardAfterTheScreenIsGoneStillUnlocksTheChapter) {
    WinChapterOne();
    ASSERT_NE(BootRound(), nullptr);
    SelectScreen()->OnButton_NextChapter();
    auto requests = PendingRewardRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Copied while the screen still exists, because it is called only after the screen is
    // destroyed.
    auto onSuccess = requests[0]->OnSuccessfully;
    Object::Destroy(SelectScreen()->GetGameObject());
    Frame();
    onSuccess();
    EXPECT_TRUE(Facade::State().HideAndSeekState.GetOrCreateChapterState("c1").UnlockNextChapterByAds);
}
