// The player's view systems: the body mesh shows only while driving, and the scenario modes'
// animator follows the move input and the interaction state.
#include "../SystemsTestSupport.h"
#include "../VehicleTestSupport.h"
#include "engine/anim/Animator.h"
#include "game/characters/camera/PlayerAnimationSystem.h"
#include "game/characters/camera/PlayerViewRenderSystem.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/player/Player.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"
#include "game/world/interaction/InteractionComponents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Builds a player by hand, runs the two view systems over it and checks the body mesh's enabled
// flag and the animator's parameters. SetUp adds both systems before the single Init call;
// MakePlayer then creates the objects, enters them in the ECS world and fills the pointers that
// the tests read, so it has to come first in a test. From there a test changes one thing, be it
// the driver's car, the move input or a component in a pool, and calls Systems->Run() before
// looking at the result. Driver stays null when the player is made without one.
class PlayerView : public game::test::SystemsTest {
protected:
    void SetUp() override {
        game::test::SystemsTest::SetUp();
        Systems->Add<PlayerViewRenderSystem>();
        Systems->Add<PlayerAnimationSystem>();
        Systems->Init();
    }
    // A player with a driver, a body mesh and an animator; returns its entity.
    int MakePlayer(bool withDriver = true) {
        GameObject* root = GameObject::Create("player");
        PlayerComponent = root->AddComponent<Player>();
        GameObject* body = GameObject::Create("body");
        body->GetTransform()->SetParent(root->GetTransform(), false);
        Body = body->AddComponent<MeshRenderer>();
        PlayerComponent->_meshRenderer = ObjRef<Renderer>(Body);
        PlayerComponent->_animator = ObjRef<Animator>(root->AddComponent<Animator>());
        if (withDriver) Driver = root->AddComponent<VehicleDriver>();
        // Registered last, when the renderer and animator references and the optional driver are
        // already in place; the entity is read after this.
        EcsFactory::RegisterInEcs(root, *Shared->World);
        return PlayerComponent->EcsEntity();
    }
    PlayerInputData& Input() { return Shared->EventsBus->NewEventSingleton<PlayerInputData>(); }

    Player* PlayerComponent = nullptr;
    MeshRenderer* Body = nullptr;
    VehicleDriver* Driver = nullptr;
};

}  // namespace

TEST_F(PlayerView, TheBodyMeshShowsExactlyWhileDriving) {
    MakePlayer();
    auto* car = GameObject::Create("car")->AddComponent<game::test::TestVehicle>();
    ASSERT_TRUE(Body->Enabled());  // the template's state does not matter: on foot hides it
    Systems->Run();
    EXPECT_FALSE(Body->Enabled());

    Driver->SetVehicleControlled(car);
    Systems->Run();
    EXPECT_TRUE(Body->Enabled());

    // The vehicle going away counts as being on foot again.
    Object::DestroyImmediate(car->GetGameObject());
    // The driver is never told to let go, so this run has to notice that the car it was given is
    // gone.
    Systems->Run();
    EXPECT_FALSE(Body->Enabled());
}

TEST_F(PlayerView, APlayerWithoutADriverKeepsItsBodyAsItIs) {
    MakePlayer(false);
    // With a driver this first run would hide the mesh, since the player is on foot.
    Systems->Run();
    EXPECT_TRUE(Body->Enabled());
}

TEST_F(PlayerView, TheAnimatorFollowsTheMoveInputAndTheInteraction) {
    const int entity = MakePlayer();
    Animator& animator = *PlayerComponent->Animator();
    struct Case {
        glm::vec2 Move;
        float Input;
    };
    // The expected value is the length of the move vector: (0.6, 0.8) gives sqrt(0.36 + 0.64) = 1
    // and (0.3, 0.4) gives sqrt(0.09 + 0.16) = 0.5. Zero comes last, so it has to bring down the
    // 0.5 left by the case before it.
    for (const Case& c : {Case{{0.6f, 0.8f}, 1.0f}, Case{{0.3f, 0.4f}, 0.5f}, Case{{0, 0}, 0.0f}}) {
        Input().joystickMove = {true, c.Move};
        Systems->Run();
        EXPECT_FLOAT_EQ(animator.GetFloat("Input"), c.Input);
    }

    EXPECT_FALSE(animator.GetBool("Interact"));
    // The component is added with no values set: its presence on the player's entity is the whole
    // signal, and deleting it must clear the flag on the next run.
    Shared->World->GetPool<InteractionObjectProgress>().Add(entity);
    Systems->Run();
    EXPECT_TRUE(animator.GetBool("Interact"));
    Shared->World->GetPool<InteractionObjectProgress>().Del(entity);
    Systems->Run();
    EXPECT_FALSE(animator.GetBool("Interact"));
}

TEST_F(PlayerView, APlayerWithoutAnAnimatorIsPassedOver) {
    MakePlayer();
    // Cleared after registration, so the entity is already in the world when the systems meet the
    // null reference.
    PlayerComponent->_animator = nullptr;
    Input().joystickMove = {true, {1, 0}};
    Systems->Run();
    EXPECT_FALSE(Body->Enabled());  // the view system still ran
}
