#include "game/GameTestSupport.h"

#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/ui/UIMain.h"
#include "game/services/ads/Ads.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Boots the content that ships with the game, as the program does.
class ShippedContent : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SceneManager::ClearSources();
        Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        LoadContentTables();
        Content::InstallScenes();
        Application::AddStartupHook(&LoadingManager::Initialization);
    }
    void TearDown() override {
        GameTest::TearDown();
        Content::ClearCache();
    }
};

}  // namespace

TEST_F(ShippedContent, TheBootSceneReachesTheLobbyAfterItsWaitsWithoutAnError) {
    LogCapture log;
    Loop->Boot();
    ASSERT_EQ(SceneManager::GetActiveScene()->Name(), "Boot");
    Frame(50);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Boot");
    Frame(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Lobby");
    Frame(10);
    EXPECT_TRUE(Lobby::IsLobby());
    for (const char* name : {"~LoadingManager", "~Global", "~Ads", "~Analytics", "~AutoSaveController"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
}

TEST_F(ShippedContent, EverySceneWithScreensHasAManagerOnAScreenCanvasWithItsHoldersAndAnIdleBlackImage) {
    for (const char* scene : {"Lobby", "Map_Sandbox", "HideAndSeek", "Kelto"}) {
        SCOPED_TRACE(scene);
        LogCapture log;
        Loop->Boot(scene);
        Frame();
        UIMain* ui = UIMain::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->Canvas(), nullptr);
        EXPECT_TRUE(ui->Canvas()->IsScreenSpace());
        ASSERT_TRUE(ui->uiHolder && ui->uiHolderPopup && ui->blackImage);
        EXPECT_EQ(ui->uiHolder->Parent(), ui->GetTransform());
        EXPECT_EQ(ui->uiHolderPopup->Parent(), ui->GetTransform());
        // Popups go above the normal screens: the popup holder comes later in draw order.
        EXPECT_GT(ui->uiHolderPopup->GetSiblingIndex(), ui->uiHolder->GetSiblingIndex());
        EXPECT_FALSE(ui->blackImage->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
        // The next scene boots as a new process would: the loop's end destroyed the templates
        // that cached assets point at, so the caches and the game's statics go too.
        Loop.reset();
        Content::ClearCache();
        AssetsManager::Reset();
        ResetStartupState();
        ResetSaveStatics();
        Loop = std::make_unique<EngineLoop>();
        Time::SetFixedDeltaTime(engine::test::kFrame);
        LoadContentTables();
        Content::InstallScenes();
        Application::AddStartupHook(&LoadingManager::Initialization);
    }
}
