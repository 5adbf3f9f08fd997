// The shipped sandbox map: the player spawns at its spawn point with the in-game screen open.
#include "engine/content/Content.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class SandboxMapPlayer : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameSystems();
        SceneManager::ClearSources();
        Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        LoadContentTables();
        Content::InstallScenes();
    }
    void TearDown() override {
        GameTest::TearDown();
        Content::ClearCache();
    }
};

}  // namespace

TEST_F(SandboxMapPlayer, ThePlayerSpawnsAtTheSpawnPointWithTheInGameScreenOpen) {
    LogCapture capture;
    Loop->Boot("Map_Sandbox");
    Frame(2);
    const auto players = Object::FindObjectsOfType<Player>();
    ASSERT_EQ(players.size(), 1u);
    const GameObject* spawn = GameObject::Find("SpawnPlayerPoint");
    ASSERT_NE(spawn, nullptr);
    EXPECT_NEAR(glm::distance(players[0]->Transform()->Position(), spawn->GetTransform()->Position()), 0.0f,
                0.05f);
    EXPECT_EQ(players[0]->GetComponent<Health>()->CurrentHp(), 100.0f);
    ASSERT_NE(UIMain::Instance(), nullptr);
    EXPECT_TRUE(UIMain::Instance()->IsOpen<UI_Ingame>());
    UI_Ingame* screen = UIMain::Instance()->Get<UI_Ingame>();
    EXPECT_TRUE(screen->MoveJoystick);
    EXPECT_TRUE(screen->RotateJoystick);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
}
