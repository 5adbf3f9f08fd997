// The shipped water test map with real physics at exact 1/64 s frames: the player in its updraft
// and its wind, and the program itself run headless for five seconds: the dropped crates float at
// the pool's surface, the inverse-water crate hangs at that volume's lowest face and the wind has
// carried its crates along.
#include "../../ProgramRunSupport.h"
#include "../../world/ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/physics/Rigidbody.h"
#include "game/ShippedScenes.h"
#include "game/characters/forcezones/Forceable.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/characters/player/Player.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using namespace engine;
using namespace game;
using engine::test::kFrame;
using MS = CharacterMovementState;

namespace {

class WaterMap : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::test::UseShippedScenes();
        // No input at all: the player stands where it is put.
        _input = std::make_unique<game::test::ScopedStandIn>("PlayerInputSystem", [](EcsSystems& systems) {
            systems.GetShared<ASharedData>()->EventsBus->NewEventSingleton<PlayerInputData>() =
                PlayerInputData{};
        });
        Loop->Boot("Map_WaterTest");
        Frame();
        auto players = Object::FindObjectsOfType<Player>();
        ASSERT_EQ(players.size(), 1u);
        ThePlayer = players[0];
        Movement = ThePlayer->GetComponent<CharacterMovement>();
        Pushed = ThePlayer->GetComponent<Forceable>();
        ASSERT_NE(Movement, nullptr);
        ASSERT_NE(Pushed, nullptr) << "the player template has no Forceable";
    }
    void TearDown() override {
        _input.reset();
        GameTest::TearDown();
        Content::ClearCache();
    }

    glm::vec3 Position() const { return ThePlayer->GetComponent<Rigidbody>()->Position(); }
    void Place(glm::vec3 position) {
        ThePlayer->Transform()->SetPosition(position);
        Movement->Momentum = {};
        Movement->State = MS::Falling;
    }

    Player* ThePlayer = nullptr;
    CharacterMovement* Movement = nullptr;
    Forceable* Pushed = nullptr;

private:
    std::unique_ptr<game::test::ScopedStandIn> _input;
};

}  // namespace

TEST_F(WaterMap, TheUpdraftLiftsThePlayerWhoseUpwardMomentumGrowsByTheDifferenceToItsGravity) {
    // On the ground beside the updraft first, then inside it (the updraft stands at x 3..13, z -11..-1).
    Place({0, 1, -6});
    Frame(32);
    ASSERT_EQ(Movement->State, MS::Grounded);
    ASSERT_EQ(Pushed->ForcesCount, 0);
    const float ground = Position().y;
    Place({8, ground, -6});
    Movement->State = MS::Grounded;
    Frame(4);
    ASSERT_EQ(Pushed->ForcesCount, 1);
    EXPECT_NEAR(glm::distance(Pushed->ExternalForce, glm::vec3(0, 40, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(Movement->State, MS::Rising);
    // In the air the push (40) outgrows the controller's gravity (30) by 10 per second.
    float before = Movement->Momentum.y;
    for (int i = 0; i < 24; ++i) {
        Frame();
        ASSERT_EQ(Movement->State, MS::Rising) << "frame " << i;
        EXPECT_NEAR(Movement->Momentum.y - before, (40.0f - 30.0f) * kFrame, 1e-4f) << "frame " << i;
        before = Movement->Momentum.y;
    }
    EXPECT_GT(Position().y, ground + 0.5f);
}

TEST_F(WaterMap, StandingInTheWindThePlayerStaysPut) {
    // The wind zone (x 8..24) pushes along +X with 10; ground friction (100) takes it away at once.
    for (const char* crate : {"WindCrate 1", "WindCrate 2", "WindCrate 3"})
        if (GameObject* object = GameObject::Find(crate)) Object::Destroy(object);
    Place({18, 1, 12});
    Frame(32);
    ASSERT_EQ(Movement->State, MS::Grounded);
    ASSERT_EQ(Pushed->ForcesCount, 1);
    EXPECT_NEAR(glm::distance(Pushed->ExternalForce, glm::vec3(10, 0, 0)), 0.0f, 1e-4f);
    const glm::vec3 from = Position();
    Frame(128);
    EXPECT_LT(glm::distance(Position(), from), 0.01f);
    EXPECT_EQ(Movement->State, MS::Grounded);
    EXPECT_LE(glm::length(glm::vec2(Movement->Momentum.x, Movement->Momentum.z)), 10.0f * kFrame + 1e-5f);
}

TEST(WaterMapProgram, AfterFiveSecondsTheCratesFloatHangAndDrift) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const game::test::ProgramResult run = game::test::RunProgram("water-map", {"Map_WaterTest", 320, ""});
    ASSERT_FALSE(run.Dump.is_null()) << run.Output;
    const nlohmann::json& scene = run.Dump;
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
    auto position = [&](const std::string& path) {
        for (const auto& object : scene.at("objects"))
            if (object.at("path") == path) {
                const auto& p = object.at("position");
                return glm::vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            }
        ADD_FAILURE() << "no " << path << " in the dump";
        return glm::vec3(0.0f);
    };
    // The pool's surface is at y -0.5; the crates were dropped from 3 m above it.
    for (int i = 1; i <= 5; ++i) {
        const glm::vec3 crate = position("Crate " + std::to_string(i));
        EXPECT_NEAR(crate.y, -0.5f, 0.35f) << "Crate " << i;
    }
    // The inverse water's lowest face is at y 2.
    EXPECT_NEAR(position("InverseCrate").y, 2.0f, 0.1f);
    // The wind pushes along +X; the first crate started at x 10.
    EXPECT_GT(position("WindCrate 1").x, 10.0f + 3.0f);
}
