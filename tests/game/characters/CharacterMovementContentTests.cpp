// A character template that lacks its sensor: the content check names the file and the object,
// and in play that character stands still with one error line while the others move on.
#include "../SystemsTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/ContentValidation.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/characters/movement/CharacterMovementSystem.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;
using MS = CharacterMovementState;

namespace {

constexpr const char* kWalker =
    R"({"name": "Walker", "components": [{"$type": "Rigidbody", "useGravity": false},
    {"$type": "CapsuleCollider"}, {"$type": "CharacterMovementSensor"}, {"$type": "CharacterMovement"}]})";
constexpr const char* kNoSensor =
    R"({"name": "Stray", "components": [{"$type": "Rigidbody", "useGravity": false},
    {"$type": "CapsuleCollider"}, {"$type": "CharacterMovement"}]})";

class MovementContent : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        Write("SceneList.json", R"({"scenes": []})");
        Write("Characters/Walker.json", kWalker);
        Write("Characters/Stray.json", kNoSensor);
        Systems->Add<CharacterMovementSystem>();
        Systems->Init();
    }
    void TearDown() override {
        GameSystemsTest::TearDown();
        Content::ClearCache();
    }
    CharacterMovement* Spawn(const char* path, glm::vec3 at) {
        ObjRef<GameObject> prefab = Content::LoadTemplate(path);
        GameObject* copy = Instantiate(prefab.Get(), at, Quat::Identity());
        EcsFactory::RegisterInEcs(copy, World());
        return copy->GetComponent<CharacterMovement>();
    }
};

}  // namespace

TEST_F(MovementContent, TheContentCheckNamesTheFileAndTheObjectWithoutASensor) {
    LogCapture log;
    const ContentCheck check = ValidateContent();
    EXPECT_FALSE(check.Ok());
    EXPECT_EQ(check.FailedChecks, 1);
    EXPECT_EQ(check.Problems, 0);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Characters/Stray.json: Stray (CharacterMovement) missing CharacterMovementSensor"});

    // With its sensor the same template passes.
    Content::ClearCache();
    Write("Characters/Stray.json", kWalker);
    EXPECT_TRUE(ValidateContent().Ok());
}

TEST_F(MovementContent, InPlayTheCharacterWithoutASensorStandsStillWithOneErrorLine) {
    CharacterMovement* walker = Spawn("Characters/Walker", {0, 10, 0});
    CharacterMovement* stray = Spawn("Characters/Stray", {5, 10, 0});
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(stray, nullptr);
    const glm::vec3 strayAt = stray->GetTransform()->Position();

    LogCapture log;
    for (int frame = 0; frame < 16; ++frame) {
        Frame();
        ASSERT_NO_THROW(Systems->Run());
    }
    const std::string line =
        "CharacterMovement on Stray(Clone): no CharacterMovementSensor; it does not move";
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{line});
    // The complete character fell on (no floor under it); the other one never moved.
    EXPECT_EQ(walker->State, MS::Falling);
    EXPECT_LT(walker->Momentum.y, 0.0f);
    EXPECT_EQ(stray->State, MS::Grounded);
    EXPECT_EQ(stray->Momentum, glm::vec3(0.0f));
    EXPECT_EQ(stray->GetTransform()->Position(), strayAt);
    // What other systems ask of it reads as neither grounded nor in water.
    EXPECT_FALSE(stray->IsGrounded());
    EXPECT_FALSE(stray->InWater());
    EXPECT_TRUE(stray->IsGroundTooSteep());
}
