// The menus run as a player would: the shipped program, headless, a new save, presses aimed at
// the screen rectangles that the scene dump reports. Start, the sandbox map, then in the map the
// settings button and its exit: the run ends in the lobby, and the saved game holds the finished
// lobby tutorial and a scene save of the sandbox map.
#include "game/GameTestSupport.h"
#include "game/ProgramRunSupport.h"

#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/frame/save/GameState.h"
#include "game/frame/save/GameStateManager.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace game;
using namespace game::test;

namespace {

void AddPress(nlohmann::json& steps, int frame, std::pair<int, int> at) {
    steps.push_back({{"frame", frame}, {"pointer", {{"id", 0}, {"x", at.first}, {"y", at.second}, {"phase", "down"}}}});
    steps.push_back({{"frame", frame + 2}, {"pointer", {{"id", 0}, {"x", at.first}, {"y", at.second}, {"phase", "up"}}}});
}

std::string WriteScript(const std::filesystem::path& folder, const nlohmann::json& steps) {
    const std::string path = (folder / "input.json").string();
    std::ofstream(path) << steps.dump();
    return path;
}

class LobbyMenusRun : public GameTest {};

}  // namespace

TEST_F(LobbyMenusRun, StartASandboxMapAndExitThroughTheSettingsBackToTheLobby) {
    if (!ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::string start = "Canvas/UI/UI_Lobby(Clone)/StartGameButton";
    const std::string map = "Canvas/Popups/UI_SelectMap(Clone)/SandboxMaps/UI_SelectMapButton(Clone)";
    const std::string settings = "Canvas/UI/UI_Ingame(Clone)/OpenSettingsButton";
    const std::string exit = "Canvas/Popups/UI_GameSettings(Clone)/Panel/ExitToLobbyButton";

    // Where things are, each look on a new save of its own.
    const auto startAt = ScreenCentreOf(RunProgram("menus-look", {"Lobby", 20, ""}).Dump, start);
    const std::filesystem::path openFolder = FreshRunFolder("menus-open");
    nlohmann::json open = nlohmann::json::array();
    AddPress(open, 20, startAt);
    const auto mapAt = ScreenCentreOf(RunProgramIn(openFolder, {"Lobby", 40, WriteScript(openFolder, open)}).Dump, map);
    const auto settingsAt = ScreenCentreOf(RunProgram("menus-map", {"Map_Sandbox", 30, ""}).Dump, settings);
    const std::filesystem::path settingsFolder = FreshRunFolder("menus-settings");
    nlohmann::json press = nlohmann::json::array();
    AddPress(press, 30, settingsAt);
    const auto exitAt = ScreenCentreOf(
        RunProgramIn(settingsFolder, {"Map_Sandbox", 80, WriteScript(settingsFolder, press)}).Dump, exit);

    const std::filesystem::path folder = FreshRunFolder("menus-run");
    nlohmann::json steps = nlohmann::json::array();
    AddPress(steps, 20, startAt);
    AddPress(steps, 40, mapAt);
    AddPress(steps, 120, settingsAt);
    AddPress(steps, 180, exitAt);  // the settings popup fades in for half a second
    const ProgramResult run = RunProgramIn(folder, {"Lobby", 260, WriteScript(folder, steps)});
    EXPECT_EQ(run.Dump.value("activeScene", ""), "Lobby") << run.Output;

    engine::PlayerPrefs::UseBackend(
        std::make_unique<engine::SqlitePrefsBackend>((run.DataDir() / "prefs.db").string()));
    GameStateManager::Reset();
    GameState& saved = GameStateManager::GameState();
    EXPECT_TRUE(saved.TutorialState.IsTutorLobbyCompleted);
    EXPECT_TRUE(saved.SceneSaves.HasSave("Map_Sandbox"));
}
