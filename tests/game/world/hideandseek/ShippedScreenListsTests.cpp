// The shipped hide-and-seek screens hold their lists and vignette, with cell templates that have
// every part their cells use.
#include "game/GameTestSupport.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/world/hideandseek/UI_HS_EndGame.h"
#include "game/world/hideandseek/UI_HS_Ingame.h"
#include "game/world/hideandseek/UI_HS_SelectGame.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Loads screen templates from the shipped content and checks that the references their scripts
// need are set. The in-game and end screens share two list panels, so the two Expect helpers hold
// those checks and take the raw pointer of a reference field, where an unset field arrives as
// null. Each test opens its LogCapture before the first load and ends by requiring that no error
// was logged in between.
class ShippedScreens : public game::test::ShippedContentTest {};

void ExpectGoalsHud(const HideAndSeekRoomGoalsHud* hud) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with its other checks.
    // The return is needed here because the next line dereferences hud.
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->_cellPrefab);
    EXPECT_TRUE(hud->_cellsHolder);
    const HideAndSeekRoomGoalCell& cell = *hud->_cellPrefab;
    EXPECT_TRUE(cell._descriptionText1 && cell._descriptionText2 && cell._completeView && cell._notCompleteView);
}

void ExpectSurvivorPanel(const SurvivorInfosPanel* panel) {
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->_cellPrefab);
    EXPECT_TRUE(panel->_cellsHolder);
    const SurvivorInfoCell& cell = *panel->_cellPrefab;
    EXPECT_TRUE(cell._back && cell._icon && cell._killedView);
}

}  // namespace

TEST_F(ShippedScreens, TheInGameAndEndScreensHoldTheirListsAndTheVignette) {
    LogCapture log;
    ObjRef<GameObject> ingameObject = Content::LoadTemplate("UI/UI_HS_Ingame");
    ASSERT_TRUE(ingameObject);
    const UI_HS_Ingame* ingame = ingameObject->GetComponent<UI_HS_Ingame>();
    ASSERT_NE(ingame, nullptr);
    ExpectGoalsHud(ingame->RoomGoalsHud.Get());
    ExpectSurvivorPanel(ingame->SurvivorInfosPanel.Get());
    ASSERT_TRUE(ingame->DangerVignette);
    EXPECT_TRUE(ingame->DangerVignette->_vignette);
    // Strictly less, so equal or swapped distances fail as well.
    EXPECT_LT(ingame->DangerVignette->_nearMonsterDistance, ingame->DangerVignette->_farMonsterDistance);

    ObjRef<GameObject> endObject = Content::LoadTemplate("UI/UI_HS_EndGame");
    ASSERT_TRUE(endObject);
    const UI_HS_EndGame* end = endObject->GetComponent<UI_HS_EndGame>();
    ASSERT_NE(end, nullptr);
    // Both panels are dereferenced in the calls below, so a missing one has to end the test here.
    ASSERT_TRUE(end->_monsterPanel && end->_survivorPanel);
    ExpectSurvivorPanel(end->_monsterPanel->_survivorInfosPanel.Get());
    ExpectGoalsHud(end->_survivorPanel->_goals.Get());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ShippedScreens, TheSelectionScreenHasItsChapterPagingAndLocks) {
    LogCapture log;
    ObjRef<GameObject> object = Content::LoadTemplate("UI/UI_HS_SelectGame");
    ASSERT_TRUE(object);
    const UI_HS_SelectGame* screen = object->GetComponent<UI_HS_SelectGame>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->_nextChapterButton && screen->_previousChapterButton);
    EXPECT_TRUE(screen->_nextChapterButtonView && screen->_previousChapterButtonView);
    EXPECT_TRUE(screen->_nextChapterAllCompleteRoomLockView && screen->_nextChapterAdsLockView);
    EXPECT_TRUE(screen->_numberText);
    // The comparison is exact: a reworded template text fails even if it keeps the {0}
    // placeholder.
    EXPECT_EQ(screen->_numberTextFormat, "Chapter {0}");
    ASSERT_TRUE(screen->_chapterCell);
    const HideAndSeekChapterCell& chapter = *screen->_chapterCell;
    EXPECT_EQ(chapter._snapScrollSpeed, 10.0f);
    EXPECT_TRUE(chapter._scrollRect && chapter._cellsHolder);
    ASSERT_TRUE(chapter._cellPrefab);
    // The parts are checked on the cell prefab itself; no room cell is created from it here.
    const RoomCell& room = *chapter._cellPrefab;
    EXPECT_TRUE(room._nameText && room._button && room._selectView && room._lockView && room._completeView);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}
