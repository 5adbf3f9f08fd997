// The shipped rate-us content: every sandbox map and the lobby can open the window, whose five
// stars light as they should; the sandbox map's star pick-up stands 4 m right of the spawn point
// with the one rate-us reward and hides for good once the review is done.
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "game/GameTestSupport.h"
#include "game/ShippedScenes.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/ui/UIMain.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/meta/pickups/PickUpItem.h"
#include "game/meta/rewards/ScreenRewards.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/rateus/UI_RateUs.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Runs the shipped scenes with the screen at 1920 x 1080. Screen size, content cache, physics
// layers and analytics outlive a single test, so TearDown resets each of them, the cache and the
// layers only after the base class's own TearDown.
class ShippedRateUs : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::test::UseShippedScenes();
        engine::Screen::SetResolution(1920, 1080, false);
        LocalAnalytics::Clear();
    }
    void TearDown() override {
        engine::Screen::Reset();
        GameTest::TearDown();
        engine::Content::ClearCache();
        PhysicsLayers::Reset();
        LocalAnalytics::Clear();
    }
    // Grants the reward as the game does and searches the open screens for the window. Null means
    // either that the scene has no screen manager or that the reward opened nothing.
    UI_RateUs* OpenWindow() {
        ShowRateUs().GiveReward();
        UIMain* ui = UIMain::Instance();
        if (!ui) return nullptr;
        for (const auto& open : ui->openUI)
            if (auto* window = dynamic_cast<UI_RateUs*>(open.Get())) return window;
        return nullptr;
    }
};

}  // namespace

TEST_F(ShippedRateUs, EverySandboxMapAndTheLobbyOpenTheWindowWithFiveStarsThatLightInOrder) {
    for (const char* scene :
         {"Lobby", "Map_Sandbox", "Map_MovementTest", "Map_DamageTest", "Map_ShootingRange", "Map_AIArena",
          "Map_Vehicles", "Map_WaterTest", "Map_DestructionTest", "Map_KitDemo"}) {
        SCOPED_TRACE(scene);
        Loop->Boot(scene);
        Frame(2);
        // Captured from after the boot, so only errors from opening the window count.
        engine::LogCapture capture;
        UI_RateUs* window = OpenWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(capture.Texts(engine::LogLevel::Error).empty());
        ASSERT_EQ(window->_stars.size(), 5u);
        ASSERT_NE(window->_rateButton.Get(), nullptr);
        EXPECT_NE(window->_starsHolder->GetGameObject()->GetComponent<engine::LayoutGroup>(), nullptr);
        // The third star: indices 0, 1 and 2 must light, 3 and 4 stay dark. A rating of 3 also
        // starts no store review, so the completed flag stays unset and the next scene can open
        // the window again.
        window->_stars[2]->_button->Press();
        for (size_t i = 0; i < 5; ++i) {
            RateUsStar* star = window->_stars[i].Get();
            ASSERT_NE(star->_selectView.Get(), nullptr);
            // Were the lit view the star's own object, hiding it would hide the whole star with
            // its button.
            EXPECT_NE(star->_selectView.Get(), star->GetGameObject()) << "a lit view of its own";
            EXPECT_EQ(star->_selectView->ActiveSelf(), i < 3) << i;
        }
        window->_rateButton->Press();
        Frame(40);
        EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_RateUs>());
    }
}

TEST_F(ShippedRateUs, TheSandboxStarPickUpStandsRightOfTheSpawnAndGoesOnceTheReviewIsDone) {
    Loop->Boot("Map_Sandbox");
    Frame(2);
    engine::GameObject* spawn = engine::GameObject::Find("SpawnPlayerPoint");
    engine::GameObject* star = engine::GameObject::Find("Star PickUp");
    ASSERT_NE(spawn, nullptr);
    ASSERT_NE(star, nullptr);
    const glm::vec3 offset = star->GetTransform()->Position() - spawn->GetTransform()->Position();
    // Only the distance along x and z is fixed; the height is left open.
    EXPECT_FLOAT_EQ(offset.x, 4.0f);
    EXPECT_FLOAT_EQ(offset.z, 0.0f);
    const PickUpItem* item = star->GetComponent<PickUpItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsInfinite);
    ASSERT_EQ(item->Rewards.size(), 1u);
    EXPECT_NE(dynamic_cast<const ShowRateUs*>(item->Rewards[0].get()), nullptr);
    Frame(10);
    EXPECT_TRUE(star->ActiveSelf()) << "offered while the review is not done";
    // The flag is set by hand, with no window or review, to show that the star follows the saved
    // state alone; it has two frames to notice.
    Facade::State().GeneralState.RateUsCompleted = true;
    Frame(2);
    EXPECT_FALSE(star->ActiveSelf());
}
