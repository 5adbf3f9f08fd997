// The flight of projectiles: their own gravity, added once per frame on scaled time, their flight
// time, and facing their direction of flight.
#include "ProjectileTestSupport.h"
#include "engine/core/Time.h"
#include "game/combat/projectiles/ProjectileMovementSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;
using engine::test::kFrame;

namespace {

class ProjectileFlight : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        Systems->Add<ProjectileMovementSystem>();
        InitSystems();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        ProjectileTest::TearDown();
    }
    ProjectilePhysicsMovement& MovementOf(int shot) {
        return World().GetPool<ProjectilePhysicsMovement>().Get(shot);
    }
};

}  // namespace

// Each frame adds gravity × scaled frame time as a velocity change, which the next physics step
// applies: after n frames the velocity holds the changes of the first n − 1. A paused game adds
// nothing and counts no flight time.
TEST_F(ProjectileFlight, OwnGravityAndFlightTimeFollowScaledTime) {
    const float scales[] = {1.0f, 0.5f, 0.0f};
    constexpr int kFrames = 32;
    for (float scale : scales) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        const int shot = Shot({0, 0, 0}, {10, 0, 0});
        MovementOf(shot).Gravity = {0, -10, 0};
        int impacts = 0;
        for (int frame = 0; frame < kFrames; ++frame) ShotFrame(shot, impacts);
        EXPECT_NEAR(MovementOf(shot).FlightTime, kFrames * kFrame * scale, 1e-6f);
        const glm::vec3 velocity = MovementOf(shot).Rigidbody->Velocity();
        EXPECT_NEAR(velocity.y, -10.0f * kFrame * scale * (kFrames - 1), 1e-4f);
        EXPECT_NEAR(velocity.x, 10.0f, 1e-4f);
        Time::SetTimeScale(1.0f);
        Remove(ObjectOf(shot));
    }
}

// With LookRotation the object faces its velocity; without it, or at rest, it keeps its rotation.
TEST_F(ProjectileFlight, AProjectileThatLooksAlongItsFlightFacesItsVelocity) {
    struct Case {
        const char* Name;
        bool LookRotation;
        glm::vec3 Velocity;
        glm::vec3 Forward;
    };
    const Case cases[] = {
        {"looking, moving", true, {3, 4, 0}, {0.6f, 0.8f, 0}},
        {"not looking", false, {3, 4, 0}, {0, 0, 1}},
        {"looking, at rest", true, {0, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int shot = Shot({0, 0, 0}, c.Velocity);
        MovementOf(shot).LookRotation = c.LookRotation;
        int impacts = 0;
        for (int frame = 0; frame < 3; ++frame) ShotFrame(shot, impacts);
        const glm::vec3 forward = ObjectOf(shot)->GetTransform()->Forward();
        EXPECT_NEAR(glm::length(forward - c.Forward), 0.0f, 1e-3f)
            << forward.x << " " << forward.y << " " << forward.z;
        Remove(ObjectOf(shot));
    }
}
