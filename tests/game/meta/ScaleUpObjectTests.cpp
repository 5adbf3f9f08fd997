// The scale pop-in of the roulette and its panels: settings custom or from the named table of the
// game settings, real-time tweens, and the start scale it comes back to.
#include "RewardTestSupport.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/meta/viewactions/ScaleUpObject.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Runs the scale tween on bare objects that start at 0.5, with settings that hold one named row
// and a default. Make gives an object its type name, by which the component finds its row, and X
// reads the scale back after a stretch of frames. The row runs on real time and the default does
// not, so stopping the game's clock tells the two apart.
class ScaleUp : public game::test::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        WriteSettings("[]", R"(, "DefaultData": {"To": [3, 3, 3], "Time": 1},
            "ScaleUpDataTypes": [{"Id": "Pop", "Data": {"To": [2, 2, 2], "Time": 0.5, "IsIgnoreTimeScale": true,
              "Curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}}])");
        BootEmpty();
    }
    void TearDown() override {
        // The test stops the clock, which is engine-wide, so it is set going again for the tests
        // that follow.
        engine::Time::SetTimeScale(1.0f);
        RewardTest::TearDown();
    }
    ScaleUpObject* Make(const char* type) {
        engine::GameObject* object = engine::GameObject::Create("Pop");
        object->GetTransform()->SetLocalScale(glm::vec3(0.5f));
        auto* scale = object->AddComponent<ScaleUpObject>();
        scale->_type = ScaleUpDataType(type);
        return scale;
    }
    static float X(const ScaleUpObject* scale) {
        return scale->GetGameObject()->GetTransform()->LocalScale().x;
    }
};

}  // namespace

TEST_F(ScaleUp, TheNamedRowOrTheDefaultIsResolvedOnceAndTheTweenIgnoresAStoppedGame) {
    ScaleUpObject* pop = Make("Pop");
    ScaleUpObject* other = Make("Missing");
    EXPECT_EQ(pop->Data().To, glm::vec3(2.0f));
    EXPECT_EQ(other->Data().To, glm::vec3(3.0f)) << "an unknown name takes the default";

    engine::Time::SetTimeScale(0.0f);
    pop->ScaleUp();
    other->ScaleUp();
    // Sixteen frames of 1/64 second are half of the row's 0.5 seconds, so the scale is 0.5 + 1.5 *
    // 0.5 = 1.25.
    Frame(16);  // a quarter second
    EXPECT_NEAR(X(pop), 0.5f + 1.5f * 0.5f, 1e-3f) << "half way along a linear curve";
    EXPECT_FLOAT_EQ(X(other), 0.5f) << "scaled time stands still";
    Frame(20);
    EXPECT_FLOAT_EQ(X(pop), 2.0f);

    pop->ClearScaleUpAndDown();
    EXPECT_FLOAT_EQ(X(pop), 0.5f) << "back to the scale it had at its first operation";
    pop->ForceScaleUp();
    EXPECT_FLOAT_EQ(X(pop), 2.0f);
    int done = 0;
    pop->ScaleDown([&done] { ++done; });
    Frame(40);
    EXPECT_FLOAT_EQ(X(pop), 0.5f);
    EXPECT_EQ(done, 1);
}
