// The shipped content's rewards and inventory: the currency panels of the lobby and the sandbox
// screen show the start items, the first placing of an object from the menu earns five coins once,
// and a headless run from the boot scene saves the start items once per save.
#include "tests/game/ProgramRunSupport.h"
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "game/ShippedScenes.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/world/ModeTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace game;

namespace {

class ShippedRewards : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::test::UseShippedScenes();
        engine::Screen::SetResolution(1920, 1080, false);
        LocalAnalytics::Clear();
    }
    void TearDown() override {
        _input.reset();
        engine::Screen::Reset();
        GameTest::TearDown();
        engine::Content::ClearCache();
        PhysicsLayers::Reset();
        LocalAnalytics::Clear();
    }
    // The scene with the test's input in place of the player's.
    void Boot(const char* scene) {
        _input =
            std::make_unique<game::test::ScopedStandIn>("PlayerInputSystem", [this](engine::EcsSystems& s) {
                RequireSharedWithBus(s, "input stand-in").EventsBus->NewEventSingleton<PlayerInputData>() =
                    Input;
            });
        Loop->Boot(scene);
        Frame(2);
    }
    // What the panel under this path shows, or "missing".
    static std::string Shown(const std::string& panel) {
        const engine::GameObject* count = engine::GameObject::Find(panel + "/Count");
        const engine::Text* text = count ? count->GetComponent<engine::Text>() : nullptr;
        return text && count->ActiveInHierarchy() ? text->GetText() : "missing";
    }
    // Holds the lower tool joystick long enough to carry a copy of the selected object in front of
    // the player, then lets go.
    void PlaceOnce() {
        Input.joystickTool1.active = true;
        Frame(70);
        Input.joystickTool1.active = false;
        Frame();
    }
    static double Coins() { return Facade::State().InventoryState.Items.Get("coin"); }

    PlayerInputData Input;

private:
    std::unique_ptr<game::test::ScopedStandIn> _input;
};

}  // namespace

TEST_F(ShippedRewards, TheLobbyShowsTheStartCoinsAndGems) {
    Boot("Lobby");
    EXPECT_EQ(Shown("Canvas/UI/UI_Lobby(Clone)/CoinsPanel"), "100");
    EXPECT_EQ(Shown("Canvas/UI/UI_Lobby(Clone)/GemsPanel"), "10");
    EXPECT_TRUE(Facade::Settings().HardItemConfig);
    EXPECT_EQ(Facade::Settings().HardItemConfig->Id, "gem");
}

TEST_F(ShippedRewards, TheFirstPlacingFromTheMenuEarnsFiveCoinsOnce) {
    Boot("Map_Sandbox");
    const std::string coins = "Canvas/UI/UI_Ingame(Clone)/CoinsPanel";
    EXPECT_EQ(Shown(coins), "100");
    EXPECT_EQ(Shown("Canvas/UI/UI_Ingame(Clone)/GemsPanel"), "10");
    Facade::State().TutorialState.IsClickSelectObjectCompleted = true;
    PlaceOnce();
    Frame();
    EXPECT_EQ(Coins(), 105.0);
    EXPECT_EQ(Shown(coins), "105");
    PlaceOnce();
    Frame();
    EXPECT_EQ(Coins(), 105.0) << "the same object placed again earns nothing";
}

// The program, headless, from the boot scene on a fresh data folder until it quits; then again on
// that folder.
TEST_F(ShippedRewards, AHeadlessRunFromTheBootSceneSavesTheStartItemsOncePerSave) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path dir = game::test::FreshRunFolder("rewards-boot");
    const auto runAndRead = [&](int run) {
        const game::test::ProgramResult result =
            game::test::RunProgramIn(dir, {"", 200, ""}, "out" + std::to_string(run) + ".txt");
        EXPECT_EQ(result.Dump.at("activeScene"), "Lobby");
        const engine::PrefsMap stored = engine::SqlitePrefsBackend((result.DataDir() / "prefs.db").string()).Load();
        EXPECT_EQ(stored.count("game_state_save"), 1u);
        if (!stored.count("game_state_save")) return nlohmann::json();
        return nlohmann::json::parse(std::get<std::string>(stored.at("game_state_save")))
            .at("InventoryState");
    };
    const nlohmann::json expected = {{"Items", {{"_keys", {"coin", "gem"}}, {"_values", {100.0, 10.0}}}},
                                     {"WasGiveStartItems", true}};
    EXPECT_EQ(runAndRead(1), expected);
    EXPECT_EQ(runAndRead(2), expected) << "the second run gives nothing more";
}
