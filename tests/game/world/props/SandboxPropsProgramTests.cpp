// The sandbox map's props run by the program itself, headless, for 1 s and 5 s and read through
// the scene dump: the escalator's handrail offset and the rock's turn follow their speeds, and
// the ropes end on their posts and the figure's hands.
#include "engine/scene/Math.h"
#include "tests/game/ProgramRunSupport.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string>

namespace {

using nlohmann::json;

// Positions are dumped as arrays, vector fields as {"x", "y", "z"}.
glm::vec3 Vec(const json& a) {
    if (a.is_object()) return {a.at("x").get<float>(), a.at("y").get<float>(), a.at("z").get<float>()};
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// The fields of the first component of this type on a dumped object.
const json& FieldsOf(const json& object, const std::string& type) {
    const json& types = object.at("components");
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == type) return object.at("fields")[i];
    static const json none;
    return none;
}

}  // namespace

TEST(SandboxPropsProgram, TheEscalatorTheRockAndTheRopesMoveAsTheirSpeedsSay) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // The rock's start pose, and one frame's turn about its own axes.
    const glm::quat start = engine::Quat::Euler({0, 0, 0});
    const glm::quat step = engine::Quat::Euler(glm::vec3(0, 45, 10) / 64.0f);
    for (const int seconds : {1, 5}) {
        SCOPED_TRACE(seconds);
        const int frames = seconds * 64;
        const game::test::ProgramResult run =
            game::test::RunProgram("sandbox-props-" + std::to_string(seconds), {"Map_Sandbox", frames, ""});
        EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
        ASSERT_TRUE(run.Dump.is_object());
        std::map<std::string, json> objects;
        for (const json& o : run.Dump.at("objects")) objects[o.at("path").get<std::string>()] = o;

        ASSERT_TRUE(objects.count("Escalator"));
        const json& escalator = FieldsOf(objects["Escalator"], "escalator_control");
        ASSERT_TRUE(escalator.is_object());
        // Forward at 0.25 widths a second, kept within -1..0: -0.25 after 1 s, -1.25 -> -0.25 after 5 s.
        EXPECT_NEAR(escalator.at("vecOffset").at("x").get<float>(), std::fmod(-0.25f * float(seconds), 1.0f), 1e-4f);

        ASSERT_TRUE(objects.count("Rock"));
        glm::quat expected = start;
        for (int i = 0; i < frames; ++i) expected = expected * step;
        const glm::quat turned = engine::Quat::Euler(Vec(objects["Rock"].at("rotation")));
        EXPECT_NEAR(std::abs(glm::dot(turned, expected)), 1.0f, 1e-4f);

        for (const auto& [rope, post, hand] : {std::tuple{"Rope Figure/RopeR", "Post R/WoodPoint", "Rope Figure/RightHand"},
                                              std::tuple{"Rope Figure/RopeL", "Post L/WoodPoint", "Rope Figure/LeftHand"}}) {
            SCOPED_TRACE(rope);
            ASSERT_TRUE(objects.count(rope) && objects.count(post) && objects.count(hand));
            const json& line = FieldsOf(objects[rope], "LineRenderer");
            ASSERT_EQ(line.at("Positions").size(), 2u);
            EXPECT_NEAR(glm::distance(Vec(line["Positions"][0]), Vec(objects[post].at("position"))), 0.0f, 1e-3f);
            EXPECT_NEAR(glm::distance(Vec(line["Positions"][1]), Vec(objects[hand].at("position"))), 0.0f, 1e-3f);
        }
    }
}
