// The shipped sandbox map: the player spawns at its spawn point with the in-game screen open.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/ShippedScenes.h"
#include "game/characters/footsteps/FootstepComponents.h"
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
        game::test::UseShippedScenes();
    }
    void TearDown() override {
        Input::Reset();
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

// The shipped player's steps play on its own audio source once it walks; the sandbox lays no
// footprints (their system runs only in the hide-and-seek modes).
TEST_F(SandboxMapPlayer, TheShippedPlayerMakesStepSoundsWhileWalkingAndLeavesNoPrintsInTheSandbox) {
    AudioEngine::Open(AudioEngine::Output::Headless);
    InputDriver driver(*Loop);  // applies the queued keys each frame
    LogCapture capture;
    Loop->Boot("Map_Sandbox");
    auto steps = [] {
        std::vector<std::string> clips;
        for (const auto& play : AudioEngine::Headless()->Plays())
            if (play.Clip.starts_with("Audio/Footstep")) clips.push_back(play.Clip);
        return clips;
    };
    Frame(60);  // lands and stands
    ASSERT_EQ(Object::FindObjectsOfType<Player>().size(), 1u);
    EXPECT_EQ(steps(), std::vector<std::string>{});

    Input::QueueKey(KeyCode::W, true);
    Frame(64);
    Input::QueueKey(KeyCode::W, false);
    // One step at once, then one every 0.4 s: frames 1, 27 and 52 of the walk (0.4 s is not a
    // whole number of frames, so each step waits for the frame that crosses it).
    EXPECT_EQ(steps().size(), 3u);
    EXPECT_TRUE(Object::FindObjectsOfType<FootstepEffect>().empty());
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
}
