// The horse of the shipped vehicle yard ridden through the yard's pool with real physics at exact
// 1/64 s frames: it swims there at no more than its swimming speed and gallops at 8 again once it
// is back on land.
#include "../world/ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/physics/Rigidbody.h"
#include "game/ShippedScenes.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/player/Player.h"
#include "game/characters/swimming/SwimComponent.h"
#include "game/combat/vehicles/Vehicle_Horse.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace game;

namespace {

class HorseInTheYard : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::test::UseShippedScenes();
        _input =
            std::make_unique<game::test::ScopedStandIn>("PlayerInputSystem", [this](EcsSystems& systems) {
                systems.GetShared<ASharedData>()->EventsBus->NewEventSingleton<PlayerInputData>() = Input;
                Input.isVehicleMount = false;  // one frame, as the button's flag
            });
        Loop->Boot("Map_Vehicles");
        Frame();
    }
    void TearDown() override {
        _input.reset();
        GameTest::TearDown();
        Content::ClearCache();
    }

    PlayerInputData Input;

private:
    std::unique_ptr<game::test::ScopedStandIn> _input;
};

}  // namespace

TEST_F(HorseInTheYard, RiddenThroughThePoolItSwimsAtTwoAndGallopsAtEightAgainOnLand) {
    auto* horse = Object::FindObjectOfType<Vehicle_Horse>();
    auto* player = Object::FindObjectOfType<Player>();
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(horse->GetComponent<SwimComponent>(), nullptr);
    auto* body = horse->GetComponent<Rigidbody>();

    // Beside the horse, inside its enter zone, then the mount button.
    const glm::vec3 at = horse->GetTransform()->Position();
    player->Transform()->SetPosition(at + glm::vec3(1.6f, 1, 0));
    Frame(8);
    Input.isVehicleMount = true;
    Frame(2);
    ASSERT_TRUE(horse->HasDriver());

    Input.joystickMove = {true, {0, 1}};
    int swims = 0, swimFrames = 0;
    bool wasSwimming = false, backOnLand = false;
    float swimDistance = 0.0f;
    for (int frame = 0; frame < 64 * 20 && !backOnLand; ++frame) {
        const glm::vec3 from = body->Position();
        Frame();
        if (horse->isSwim && !wasSwimming) ++swims;
        if (horse->isSwim) {
            ASSERT_LE(horse->Speed(), horse->speedSwimMax + 1e-5f);
            // Its own pace in the water, once the entry's speed is gone.
            if (++swimFrames > 64) {
                const glm::vec3 d = body->Position() - from;
                swimDistance += glm::length(glm::vec2(d.x, d.z));
            }
        }
        if (wasSwimming && !horse->isSwim) {
            // Out of the water this frame, after at most one frame's gallop.
            EXPECT_LE(horse->Speed(), horse->speedSwimMax + horse->speedAccel * engine::test::kFrame + 1e-5f);
        }
        backOnLand = swims > 0 && !horse->isSwim && horse->Speed() >= horse->speedMax - 1e-5f;
        wasSwimming = horse->isSwim;
    }
    EXPECT_EQ(swims, 1);
    ASSERT_GT(swimFrames, 128) << "it hardly swam";
    EXPECT_NEAR(swimDistance / ((swimFrames - 64) * engine::test::kFrame), 2.0f, 0.15f);
    EXPECT_TRUE(backOnLand) << "speed " << horse->Speed();
    EXPECT_FLOAT_EQ(horse->Speed(), 8.0f);
    EXPECT_GT(horse->GetTransform()->Position().z, 22.0f) << "stopped before the pool's far side";
}
