// The program, headless, on the first sandbox map with the spider as the catalogue's selected
// object: holding the lower tool joystick for a second places a spider; two seconds after it is
// let go the spider stands steady, its eight feet planted on the ground and its body 1 above them.
#include "tests/game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const nlohmann::json* ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path") == path) return &object;
    return nullptr;
}

const nlohmann::json* FieldsOf(const nlohmann::json& object, const std::string& type) {
    const auto& components = object.at("components");
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i] == type) return &object.at("fields")[i];
    return nullptr;
}

}  // namespace

TEST(SpiderPlacingProgram, APlacedSpiderStandsSteadyOneAboveTheGroundUnderIt) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path dir = game::test::FreshRunFolder("spider-placing");
    // The shipped content with the spider selected before anything was chosen.
    const std::filesystem::path content = dir / "content";
    std::filesystem::copy(std::string(SANDBOX_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path config = content / "Catalogue" / "ContentsConfig.json";
    nlohmann::json contents = nlohmann::json::parse(std::ifstream(config));
    contents["DefaultSelectObject"] = {{"$template", "Catalogue/Spider"}, {"$comp", "ObjectPlaceHelper"}};
    std::ofstream(config) << contents.dump(2);

    const std::string dump = (dir / "dump.json").string();
    const std::string command =
        std::string(game::test::ProgramDir()) +
        "/app/sandbox --headless --frames 218 --dt 0.015625 --scene Map_Sandbox --content " +
        content.string() + " --data-dir " + (dir / "data").string() + " --input-script " +
        game::test::TestData("world/data/hold_lower_tool.json") + " --dump-scene " + dump + " > " +
        (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const nlohmann::json scene = nlohmann::json::parse(std::ifstream(dump));

    const nlohmann::json* body = ObjectAt(scene, "Spider(Clone)/Physics/View/Spider");
    ASSERT_NE(body, nullptr) << "a spider was placed";
    EXPECT_TRUE(body->at("activeInHierarchy").get<bool>());
    const nlohmann::json* spider = FieldsOf(*body, "Spider");
    ASSERT_NE(spider, nullptr);
    EXPECT_FALSE(spider->at("isPlace").get<bool>()) << "put down";
    int planted = 0;
    float mean = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const nlohmann::json* foot =
            ObjectAt(scene, "Spider(Clone)/Physics/View/Spider/Foot" + std::to_string(i));
        ASSERT_NE(foot, nullptr) << i;
        const nlohmann::json* fields = FieldsOf(*foot, "Foot");
        ASSERT_NE(fields, nullptr);
        planted += fields->at("InGround").get<bool>();
        const float y = fields->at("LastBonePos").at("y").get<float>();
        EXPECT_NEAR(y, 0.0f, 0.05f) << "foot " << i << " on the map's ground";
        mean += y / 8.0f;
    }
    EXPECT_EQ(planted, 8) << "steady: no foot steps";
    EXPECT_NEAR(body->at("position")[1].get<float>(), mean + 1.0f, 0.01f);
    EXPECT_NEAR(body->at("position")[1].get<float>(), 1.0f, 0.05f);
}
