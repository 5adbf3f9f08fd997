// The lobby run as a player would: the shipped program, headless, a new save with its start
// currency, presses aimed at the screen rectangles that the scene dump reports. The loot-box
// button opens the loot boxes, the first offer's buy button pays and spins the roulette, and the
// quit after the spin keeps the price and the rolled points in the saved game.
#include "game/GameTestSupport.h"
#include "game/ProgramRunSupport.h"

#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/frame/save/GameState.h"
#include "game/frame/save/GameStateManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace game;
using namespace game::test;

namespace {

nlohmann::json Press(int frame, std::pair<int, int> at) {
    return nlohmann::json::array(
        {{{"frame", frame}, {"pointer", {{"id", 0}, {"x", at.first}, {"y", at.second}, {"phase", "down"}}}},
         {{"frame", frame + 2},
          {"pointer", {{"id", 0}, {"x", at.first}, {"y", at.second}, {"phase", "up"}}}}});
}

std::string WriteScript(const std::filesystem::path& folder, const std::string& name,
                        const nlohmann::json& steps) {
    const std::string path = (folder / name).string();
    std::ofstream(path) << steps.dump();
    return path;
}

class LootBoxLobbyRun : public GameTest {};

}  // namespace

TEST_F(LootBoxLobbyRun, BuyingTheFirstOfferSpendsThePriceAndSavesTheRolledPoints) {
    if (!ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::string button = "Canvas/UI/UI_Lobby(Clone)/OpenLootBoxesButton";
    const std::string buy = "Canvas/Popups/UI_LootBoxes(Clone)/Panel/Basic box/BuyButton";

    // Where things are: the button on the lobby, then the offer on the opened screen. Each look
    // runs on a new save of its own.
    const ProgramResult look = RunProgram("lootbox-look", {"Lobby", 20, ""});
    const auto buttonAt = ScreenCentreOf(look.Dump, button);
    const std::filesystem::path openFolder = FreshRunFolder("lootbox-open");
    const ProgramResult open =
        RunProgramIn(openFolder, {"Lobby", 90, WriteScript(openFolder, "open.json", Press(25, buttonAt))});
    const auto buyAt = ScreenCentreOf(open.Dump, buy);

    const std::filesystem::path folder = FreshRunFolder("lootbox-buy");
    nlohmann::json steps = Press(25, buttonAt);
    for (const auto& step : Press(80, buyAt)) steps.push_back(step);
    // The popups take half a second to open; the spin five seconds and the win about two more.
    const ProgramResult run = RunProgramIn(folder, {"Lobby", 600, WriteScript(folder, "buy.json", steps)});

    // "Open Loot Box. Reward: Id = {0}. RewardPoints = {1}. TotalPoints = {2}" (std::regex is avoided:
    // GCC 12 warns inside it under the sanitizer build's optimisation).
    const std::string head = "Open Loot Box. Reward: Id = ";
    const size_t at = run.Output.find(head);
    ASSERT_NE(at, std::string::npos) << run.Output;
    std::istringstream line(run.Output.substr(at + head.size()));
    std::string won, rewardWord, totalWord;
    int points = 0, total = 0;
    char equals = 0;
    std::getline(line, won, '.');
    line >> rewardWord >> equals >> points;
    line.ignore(1);
    line >> totalWord >> equals >> total;
    EXPECT_EQ(rewardWord, "RewardPoints");
    EXPECT_EQ(totalWord, "TotalPoints");
    EXPECT_GT(points, 0);
    EXPECT_GE(total, points);

    const nlohmann::json* roulette = DumpedObjectAt(run.Dump, "Canvas/Popups/UI_Roulette(Clone)");
    ASSERT_TRUE(roulette);
    EXPECT_TRUE(roulette->at("activeInHierarchy").get<bool>());

    // The saved game, read as the next process would.
    engine::PlayerPrefs::UseBackend(
        std::make_unique<engine::SqlitePrefsBackend>((run.DataDir() / "prefs.db").string()));
    GameStateManager::Reset();
    GameState& saved = GameStateManager::GameState();
    EXPECT_EQ(saved.InventoryState.Items.Get("coin"), 60.0) << "100 to start with, 40 for the basic box";
    EXPECT_EQ(saved.InventoryState.Items.Get("gem"), 10.0);
    ASSERT_TRUE(saved.ContentsState.ContentStates.ContainsKey(won));
    EXPECT_EQ(saved.ContentsState.ContentStates.Get(won).Points, total);
}
