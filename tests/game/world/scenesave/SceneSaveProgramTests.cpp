// The program, headless, on the shipped sandbox map: what the quit's auto-save keeps of the map,
// and a walk through the pick-up in front of the spawn point.
#include "tests/game/ProgramRunSupport.h"

#include "engine/app/Application.h"
#include "game/world/catalogue/ObjectSaveText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace engine;
using namespace game::test;

namespace {

// The values of an AdvDictionary member ("_keys" and "_values") by key.
std::map<std::string, nlohmann::json> Dictionary(const nlohmann::json& member) {
    // The two arrays run in parallel: the value at index i belongs to the key at index i. A
    // missing array throws, and a repeated key keeps its last value.
    std::map<std::string, nlohmann::json> out;
    for (size_t i = 0; i < member.at("_keys").size(); ++i)
        out[member.at("_keys")[i]] = member.at("_values")[i];
    return out;
}

// The result points into `dump`, so it is valid only as long as that dump is. It is null when no
// object has the path, and the first match wins.
const nlohmann::json* ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path") == path) return &object;
    return nullptr;
}

// The components are listed by type name, so this is a plain comparison of strings.
bool HasComponent(const nlohmann::json& object, const char* type) {
    const auto& components = object.at("components");
    return std::find(components.begin(), components.end(), type) != components.end();
}

}  // namespace

TEST(SceneSaveProgram, TheQuitsAutoSaveKeepsTheMapWithThePlacedCrateAndEveryCatalogueObject) {
    // ProgramDir is empty outside ctest, and the test is then skipped instead of failing.
    if (!ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const ProgramResult run =
        RunProgram("scenesave-placed", {"Map_Sandbox", 140, TestData("world/data/hold_lower_tool.json")});
    ASSERT_TRUE(run.Dump.is_object());
    const nlohmann::json state = SavedGameState(run);
    ASSERT_TRUE(state.is_object());
    const auto& saves = state.at("SceneSaves").at("saves");
    ASSERT_EQ(saves.size(), 1u);
    const auto& save = saves[0];
    EXPECT_EQ(save.at("sceneName"), "Map_Sandbox");
    EXPECT_EQ(save.at("gameVersion"), Application::Version());
    EXPECT_FALSE(save.at("saveName").get<std::string>().empty());

    // Object name to its saved members, each of which is unpacked by Dictionary.
    std::map<std::string, std::map<std::string, nlohmann::json>> entries;
    for (const auto& entry : save.at("objectDatas")) entries[entry.at("name")] = Dictionary(entry.at("data"));
    // Every active catalogue object of the dump has its entry, under "/" + its path.
    std::set<std::string> expected, saved;
    // An object must be active in the hierarchy, belong to the map's own scene and carry
    // ContentComponent. Comparing the sets catches both a forgotten object and a surplus one;
    // objects sharing a path count once.
    for (const auto& object : run.Dump.at("objects"))
        if (object.at("activeInHierarchy").get<bool>() && object.at("scene") == "Map_Sandbox" &&
            HasComponent(object, "ContentComponent"))
            expected.insert("/" + object.at("path").get<std::string>());
    for (const auto& [name, data] : entries) saved.insert(name);
    EXPECT_EQ(saved, expected);

    // Asserted first, because at() below would throw if the crate were absent.
    ASSERT_TRUE(entries.count("/Crate(Clone)"));
    const auto& crate = entries.at("/Crate(Clone)");
    EXPECT_EQ(crate.at("ID"), "Crate");
    glm::vec3 savedAt(0.0f);
    // The position is saved as text, so it is parsed back into three numbers and held against the
    // dump of the same run, to within a millimetre.
    ASSERT_TRUE(game::ObjectSaveText::ParseTriple(crate.at("position").get<std::string>(), savedAt));
    const nlohmann::json* dumped = ObjectAt(run.Dump, "Crate(Clone)");
    ASSERT_NE(dumped, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(savedAt[i], dumped->at("position")[i].get<float>(), 1e-3f) << i;
}

TEST(SceneSaveProgram, WalkingForwardCollectsThePickUpInFrontOfTheSpawnPoint) {
    if (!ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // An inventory without the item has no "coin" key at all, which counts as 0.
    const auto coins = [](const ProgramResult& run) {
        const auto items = Dictionary(SavedGameState(run).at("InventoryState").at("Items"));
        return items.count("coin") ? items.at("coin").get<double>() : 0.0;
    };
    // The idle run differs only in having no input file. It shows that the pick-up stays when
    // nobody walks, and it gives the coin count to compare with, so the test does not depend on
    // what the player starts with.
    const ProgramResult idle = RunProgram("pickup-idle", {"Map_Sandbox", 200, ""});
    const ProgramResult walked =
        RunProgram("pickup-walked", {"Map_Sandbox", 200, TestData("characters/data/walk_forward.json")});
    EXPECT_NE(ObjectAt(idle.Dump, "Coin PickUp"), nullptr);
    EXPECT_EQ(ObjectAt(walked.Dump, "Coin PickUp"), nullptr) << "collected and destroyed";
    EXPECT_EQ(coins(walked), coins(idle) + 10.0);
}
