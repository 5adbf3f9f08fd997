// The program, headless, on the first sandbox map with the spider as the catalogue's selected
// object: holding the lower tool joystick for a second places a spider. While the tool holds it,
// its legs are curled under the body; two seconds after the joystick is let go the spider stands
// steady, its eight feet planted on the ground and its body 1 above them.
#include "tests/game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

using game::test::DumpedFieldsOf;
using game::test::DumpedObjectAt;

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

    const auto run = [&](int frames) {
        const std::string dump = (dir / ("dump" + std::to_string(frames) + ".json")).string();
        const std::string command =
            std::string(game::test::ProgramDir()) + "/app/sandbox --headless --frames " +
            std::to_string(frames) + " --dt 0.015625 --scene Map_Sandbox --content " + content.string() +
            " --data-dir " + (dir / ("data" + std::to_string(frames))).string() + " --input-script " +
            game::test::TestData("world/data/hold_lower_tool.json") + " --dump-scene " + dump + " > " +
            (dir / "out.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return nlohmann::json::parse(std::ifstream(dump), nullptr, false);
    };

    // Still held at frame 70 (the joystick is let go at 90): every leg's tip is within the wriggle
    // (0.5) of its curled point, 2 from the body along its forward turned by i * 45 degrees.
    const nlohmann::json held = run(70);
    ASSERT_FALSE(held.is_discarded());
    const nlohmann::json* carried = DumpedObjectAt(held, "Spider(Clone)/Physics/View/Spider");
    ASSERT_NE(carried, nullptr) << "the tool holds a spider";
    EXPECT_TRUE(DumpedFieldsOf(*carried, "Spider")->at("isPlace").get<bool>());
    const auto vec = [](const nlohmann::json& v) { return glm::vec3(v[0], v[1], v[2]); };
    const glm::vec3 heldAt = vec(carried->at("position"));
    const glm::vec3 euler = vec(carried->at("rotation"));
    ASSERT_NEAR(std::remainder(euler.x, 360.0f), 0.0f, 1e-3f) << "the tool only turns it about up";
    ASSERT_NEAR(std::remainder(euler.z, 360.0f), 0.0f, 1e-3f);
    // A turn right about up, as the engine turns, of the spider's and its unturned legs' space.
    const float yaw = glm::radians(euler.y);
    const auto turn = [yaw](glm::vec3 v) {
        return glm::vec3(v.x * std::cos(yaw) + v.z * std::sin(yaw), v.y,
                         -v.x * std::sin(yaw) + v.z * std::cos(yaw));
    };
    for (int i = 0; i < 8; ++i) {
        const nlohmann::json* foot =
            DumpedObjectAt(held, "Spider(Clone)/Physics/View/Spider/Foot" + std::to_string(i));
        ASSERT_NE(foot, nullptr) << i;
        const nlohmann::json* fields = DumpedFieldsOf(*foot, "Foot");
        EXPECT_FALSE(fields->at("InGround").get<bool>());
        const nlohmann::json& last = fields->at("bones").back();
        const glm::vec3 tip = vec(foot->at("position")) + turn({last.at("x"), last.at("y"), last.at("z")});
        const float angle = glm::radians(45.0f * static_cast<float>(i));
        const glm::vec3 curled = heldAt + turn(glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * 2.0f);
        EXPECT_LE(glm::distance(tip, curled), 0.5f + 0.01f) << "foot " << i;
    }

    const nlohmann::json scene = run(218);
    ASSERT_FALSE(scene.is_discarded());

    const nlohmann::json* body = DumpedObjectAt(scene, "Spider(Clone)/Physics/View/Spider");
    ASSERT_NE(body, nullptr) << "a spider was placed";
    EXPECT_TRUE(body->at("activeInHierarchy").get<bool>());
    const nlohmann::json* spider = DumpedFieldsOf(*body, "Spider");
    ASSERT_NE(spider, nullptr);
    EXPECT_FALSE(spider->at("isPlace").get<bool>()) << "put down";
    int planted = 0;
    float mean = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const nlohmann::json* foot =
            DumpedObjectAt(scene, "Spider(Clone)/Physics/View/Spider/Foot" + std::to_string(i));
        ASSERT_NE(foot, nullptr) << i;
        const nlohmann::json* fields = DumpedFieldsOf(*foot, "Foot");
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
