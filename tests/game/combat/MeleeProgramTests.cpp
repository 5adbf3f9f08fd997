// The program itself, headless, read through its scene dump: in the sandbox map every catalogue
// pet stands on the floor 10 from the player after two frames; in the AI arena, picking the bat
// from the weapon bar and tapping the attack button strikes the training unit ahead of the player
// until it is gone.
#include "tests/game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using game::test::DumpedFieldsOf;
using game::test::DumpedObjectAt;

const std::string kContent = std::string(SANDBOX_SOURCE_DIR) + "/content/";

nlohmann::json ReadContent(const std::string& relative) {
    return nlohmann::json::parse(std::ifstream(kContent + relative + ".json"));
}

// The names of the catalogue's templates whose root carries a Pet, in catalogue order.
std::vector<std::string> CataloguePets() {
    std::vector<std::string> pets;
    const nlohmann::json catalogue = ReadContent("Catalogue/ContentsConfig");
    for (const auto& entry : catalogue.at("AllObjects")) {
        const nlohmann::json object = ReadContent(entry.at("$template").get<std::string>());
        for (const auto& component : object.at("components"))
            if (component.at("$type") == "Pet") pets.push_back(object.at("name").get<std::string>());
    }
    return pets;
}

// A pointer tap on the centre of the object's screen rectangle over two frames.
std::string Tap(const nlohmann::json& object, int frame) {
    const auto& rect = object.at("screenRect");
    const int x = static_cast<int>(rect[0].get<float>() + rect[2].get<float>() / 2);
    const int y = static_cast<int>(rect[1].get<float>() + rect[3].get<float>() / 2);
    auto step = [&](int at, const char* phase) {
        return R"({"frame": )" + std::to_string(at) + R"(, "pointer": {"id": 0, "x": )" + std::to_string(x) +
               R"(, "y": )" + std::to_string(y) + R"(, "phase": ")" + phase + R"("}})";
    };
    return step(frame, "down") + ", " + step(frame + 1, "up");
}

}  // namespace

TEST(PetsProgram, AfterTwoFramesEveryCataloguePetStandsOnTheFloorTenFromThePlayer) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::vector<std::string> pets = CataloguePets();
    ASSERT_FALSE(pets.empty());
    const nlohmann::json dump = game::test::RunSceneDump("pets", "Map_Sandbox", 2);
    const nlohmann::json* player = DumpedObjectAt(dump, "Player(Clone)");
    ASSERT_NE(player, nullptr);
    const auto& at = player->at("position");
    for (const std::string& name : pets) {
        SCOPED_TRACE(name);
        const nlohmann::json* pet = DumpedObjectAt(dump, name + "(Clone)");
        ASSERT_NE(pet, nullptr);
        const auto& p = pet->at("position");
        const float dx = p[0].get<float>() - at[0].get<float>();
        const float dz = p[2].get<float>() - at[2].get<float>();
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 10.0f, 1e-3f);
        EXPECT_NEAR(p[1].get<float>(), 0.0f, 1e-3f);  // the top of the map's ground
    }
}

TEST(MeleeProgram, TappingAttackWithTheBatStrikesTheTrainingUnitUntilItIsGone) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // Where the bar's cells and the attack button are.
    const nlohmann::json first = game::test::RunSceneDump("bat-layout", "Map_AIArena", 3);
    std::vector<const nlohmann::json*> cells;
    for (const auto& object : first.at("objects"))
        if (object.at("path") == "Canvas/UI/UI_Ingame(Clone)/WeaponsBar/Cells/WeaponCell(Clone)")
            cells.push_back(&object);
    int bat = -1, index = 0;
    const nlohmann::json weapons = ReadContent("WeaponsConfig");
    for (const auto& start : weapons.at("StartWeapons")) {
        if (start.at("$asset") == "Weapons/Bat") bat = index;
        ++index;
    }
    ASSERT_GE(bat, 0);
    ASSERT_LT(bat, static_cast<int>(cells.size()));
    const nlohmann::json* attack =
        DumpedObjectAt(first, "Canvas/UI/UI_Ingame(Clone)/WeaponControls/AttackButton");
    ASSERT_NE(attack, nullptr);
    const nlohmann::json* unit = DumpedObjectAt(first, "Training Unit");
    ASSERT_NE(unit, nullptr);

    struct Case {
        const char* Name;
        int Taps;
        bool Gone;
    };
    for (const Case c : {Case{"no tap", 0, false}, Case{"one tap", 1, false}, Case{"taps", 4, true}}) {
        SCOPED_TRACE(c.Name);
        std::string script = "[" + Tap(*cells[bat], 5);
        for (int i = 0; i < c.Taps; ++i) script += ", " + Tap(*attack, 12 + 40 * i);
        const nlohmann::json dump = game::test::RunSceneDump(std::string("bat-") + std::to_string(c.Taps),
                                                             "Map_AIArena", 180, script + "]");
        const nlohmann::json* left = DumpedObjectAt(dump, "Training Unit");
        EXPECT_EQ(left == nullptr, c.Gone);
        if (left && c.Taps > 0) {
            const nlohmann::json* health = DumpedFieldsOf(*left, "Health");
            ASSERT_NE(health, nullptr);
            EXPECT_LT(health->at("_currentHp").get<float>(), health->at("_maxHp").get<float>());
        }
    }
}
