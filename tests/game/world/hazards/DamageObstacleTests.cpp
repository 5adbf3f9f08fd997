// Damage obstacles: each hit of a marked collider hurts (reason Obstacle) and pushes, a character
// by setting its push speed and a body by a force in the obstacle's mode; nothing happens to a
// victim without Health or through an unmarked collider. The activation volume drives the
// animator only.
#include "HazardTestSupport.h"
#include "engine/anim/Animator.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/world/hazards/ActivationObstacleSystem.h"
#include "game/world/hazards/DamageObstacleSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class DamageObstacles : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Systems->Add<ActivationObstacleSystem>();
        Systems->Add<DamageObstacleSystem>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->Init();
    }
    // A solid 1 m trap at the origin pushing along (0, 2, 0), i.e. straight up once normalised.
    DamageObstacle* Obstacle(bool markedCollider = true) {
        GameObject* object = Box("Spikes", glm::vec3(0.0f), 0.0f);
        if (markedCollider) object->AddComponent<DamageObstacleCollider>();
        auto* obstacle = object->AddComponent<DamageObstacle>();
        obstacle->ForceDirection = {0.0f, 2.0f, 0.0f};
        Collect(object);
        return obstacle;
    }
    // A 1 m victim at x = -1.5 m (registered; with Health and optionally a CharacterMovement).
    CollisionCollector* Victim(bool health, bool character, float mass = 1.0f) {
        GameObject* object = Box("Victim", {-1.5f, 0.0f, 0.0f}, mass);
        if (health) object->AddComponent<Health>();
        if (character) object->AddComponent<CharacterMovement>();
        return Collect(object);
    }
    // Sends the victim into the trap from 1.5 m away and returns the requests of the hit's frame.
    std::vector<Request> Hit(CollisionCollector& victim) {
        victim.RB()->SetPosition({-1.5f, 0.0f, 0.0f});
        victim.RB()->SetVelocity({12.0f, 0.0f, 0.0f});
        victim.RB()->SetAngularVelocity(glm::vec3(0.0f));
        return RunUntilContact();
    }
};

}  // namespace

TEST_F(DamageObstacles, ACharacterIsPushedAtTheSetSpeedHoweverOftenItIsHit) {
    DamageObstacle* obstacle = Obstacle();
    CollisionCollector* victim = Victim(true, true);
    auto* movement = victim->GetGameObject()->GetComponent<CharacterMovement>();
    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(hit);
        const std::vector<Request> requests = Hit(*victim);
        ASSERT_EQ(requests.size(), 1u) << "one request per hit";
        EXPECT_EQ(requests[0].To, victim->EcsEntity());
        EXPECT_EQ(requests[0].Value, obstacle->Damage);
        EXPECT_EQ(requests[0].Reason, DamageReason::Obstacle);
        EXPECT_EQ(movement->Force, glm::vec3(0.0f, 50.0f, 0.0f)) << "set, never added up to (0, 100, 0)";
        EXPECT_NEAR(victim->RB()->Velocity().y, 0.0f, 0.01f) << "a character is not pushed as a body";
    }
}

TEST_F(DamageObstacles, ABodyGetsTheForceInTheObstaclesMode) {
    struct Case {
        ForceMode Mode;
        float Mass;
        float UpSpeed;  // after the step that applies the push
    };
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, 10.0f},
        {ForceMode::VelocityChange, 2.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        DamageObstacle* obstacle = Obstacle();
        obstacle->Force = 20.0f;
        obstacle->ForceMode = c.Mode;
        CollisionCollector* victim = Victim(true, false, c.Mass);
        EXPECT_EQ(Hit(*victim).size(), 1u);
        RunFrame();
        EXPECT_NEAR(victim->RB()->Velocity().y, c.UpSpeed, 0.01f);
        Remove(victim->GetGameObject());
        Remove(obstacle->GetGameObject());
    }
}

TEST_F(DamageObstacles, NoHealthOrAnUnmarkedColliderDoesNothing) {
    struct Case {
        const char* Name;
        bool Health;
        bool Marked;
    };
    const Case cases[] = {{"no Health", false, true}, {"an unmarked collider", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DamageObstacle* obstacle = Obstacle(c.Marked);
        obstacle->Force = 20.0f;
        obstacle->ForceMode = ForceMode::VelocityChange;
        CollisionCollector* victim = Victim(c.Health, true);
        EXPECT_TRUE(Hit(*victim).empty());
        RunFrame();
        EXPECT_EQ(victim->GetGameObject()->GetComponent<CharacterMovement>()->Force, glm::vec3(0.0f));
        EXPECT_NEAR(victim->RB()->Velocity().y, 0.0f, 0.01f);
        Remove(victim->GetGameObject());
        Remove(obstacle->GetGameObject());
    }
}

TEST_F(DamageObstacles, TheAnimatorBoolFollowsWhatStandsInTheActivationVolume) {
    DamageObstacle* obstacle = Obstacle();
    GameObject* volume = GameObject::Create("Activation");
    volume->GetTransform()->SetParent(obstacle->GetTransform(), false);
    volume->GetTransform()->SetLocalPosition({0.0f, 0.0f, 5.0f});
    AddTrigger(volume, glm::vec3(2.0f));
    obstacle->ActivationTrigger = volume->AddComponent<ActivationObstacleTrigger>();
    obstacle->ActivationAnimator = obstacle->GetGameObject()->AddComponent<Animator>();
    obstacle->AnimationBoolParameter = "Active";
    Animator* animator = obstacle->ActivationAnimator.Get();

    CollisionCollector* crate = Collect(Box("Crate", {0.0f, 0.0f, 10.0f}, 1.0f, false, glm::vec3(0.5f)));
    RunFrame();
    EXPECT_FALSE(animator->GetBool("Active"));
    crate->RB()->SetPosition({0.0f, 0.0f, 5.0f});
    RunFrame();
    RunFrame();
    EXPECT_TRUE(animator->GetBool("Active"));
    EXPECT_EQ(obstacle->ActivationTrigger->InteractionCount(), 1);
    crate->RB()->SetPosition({0.0f, 0.0f, 10.0f});
    RunFrame();
    RunFrame();
    EXPECT_FALSE(animator->GetBool("Active"));

    // A body destroyed inside raises no exit: the volume forgets it within a quarter second.
    crate->RB()->SetPosition({0.0f, 0.0f, 5.0f});
    RunFrame();
    RunFrame();
    ASSERT_TRUE(animator->GetBool("Active"));
    Remove(crate->GetGameObject());
    for (int i = 0; i < 17; ++i) RunFrame();
    EXPECT_FALSE(animator->GetBool("Active"));
    EXPECT_EQ(obstacle->ActivationTrigger->InteractionCount(), 0);
}
