// Writes save texts for save_fuzz's seed corpus with the game's own writer: a new game's state
// and one that has been played a while (every list and dictionary holds entries).
#include "engine/app/Application.h"
#include "engine/reflect/Reflect.h"
#include "game/GameModule.h"
#include "game/frame/save/GameState.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Starts from a default GameState, so a field not set here is written with its default value.
game::GameState PlayedState() {
    game::GameState s;
    s.GeneralState.MusicOff = true;
    s.GeneralState.IsBannerAdsDisabled = true;
    // 5423.25 is a sum of powers of two, so the float holds it exactly; 0.0375 below has no exact
    // binary form and exercises rounding in the text.
    s.StatisticState.TotalTimeInGameInSeconds = 5423.25f;
    s.StatisticState.InstallDate = 1700000000;
    s.StatisticState.LaunchCount = 17;
    s.StatisticState.AdsRewardedRevenue = 0.0375;
    s.ABTestState.AmplitudeIndex = 2;
    s.OwnershipState.UnlockedItems = {"Crate", "Barrel"};
    s.OwnershipState.OwnedWeapons = {"Pistol"};
    s.TutorialState.IsTutorLobbyCompleted = true;
    s.ContentsState.WasFirstCheckContentNotification = true;
    s.ContentsState.GetOrCreate("Crate").Points = 3;
    s.ContentsState.SetWasFirstUse("Pistol");
    game::SceneSaveData scene;
    scene.saveName = "2024-05-01 12:30";
    scene.sceneName = "Map_Sandbox";
    scene.gameVersion = engine::Application::Version();
    game::ObjectSaveData object;
    object.name = "/Placed/Crate";
    // The value is itself JSON kept as text, so its quotes must be escaped inside the save.
    object.data.GetOrAdd("Transform") = R"({"position":[1,2,3]})";
    // Adds a copy, so the object's name and data have to be filled in before this.
    scene.objectDatas.push_back(object);
    s.SceneSaves.AddSave(scene);
    s.InventoryState.Items.GetOrAdd("Coins") = 250.0;
    s.InventoryState.WasGiveStartItems = true;
    // Must stay a reference: a room added to a copy of the chapter would be missing from the
    // returned state.
    game::HideAndSeekChapterState& chapter = s.HideAndSeekState.GetOrCreateChapterState("Chapter1");
    chapter.GetOrCreateRoomState("Room1").WasSurvivorWin = true;
    return s;
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// on return.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_seeds DIR\n");
        return 2;
    }
    game::RegisterGameTypes();
    const std::filesystem::path dir = argv[1];
    // Also makes missing parent folders and accepts an existing one; opening a file for writing
    // creates no folders.
    std::filesystem::create_directories(dir);
    Write(dir / "new_game.json", engine::WriteJson(game::GameState{}));
    Write(dir / "played.json", engine::WriteJson(PlayedState()));
    return 0;
}
