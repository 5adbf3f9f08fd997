#pragma once
// Game test fixture: the scene test fixture plus a content root in a temporary folder that the
// test fills with JSON files, and the game's types registered.
#include "engine/content/Content.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneTestSupport.h"
#include "game/frame/Facade.h"
#include "game/GameModule.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/save/AutoSaveController.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/frame/startup/Startup.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace game::test {

class GameTest : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGameTypes();
        static int counter = 0;
        Root = std::filesystem::temp_directory_path() /
               ("sandbox-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(Root);
        engine::Content::SetRoot(Root.string());
        AssetsManager::Reset();
        ResetStartupState();
        ResetSaveStatics();
    }
    void TearDown() override {
        SceneTest::TearDown();
        Facade::SharedData.reset();
        AssetsManager::Reset();
        ResetStartupState();
        ResetSaveStatics();
        engine::Content::SetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
    // The game state, the auto-save clock and the preferences (in memory) of a new process.
    static void ResetSaveStatics() {
        engine::PlayerPrefs::Reset();
        GameStateManager::Reset();
        AutoSaveController::ResetStatics();
        SceneSaveManager::ResetStatics();
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto path = Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::filesystem::path Root;
};

/// The game fixture reading the content the game ships, with its tables loaded.
class ShippedContentTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        LoadContentTables();
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::Content::ClearCache();
        PhysicsLayers::Reset();
    }
};

}  // namespace game::test
