// Interpolated bodies at the program's own timing: 0.02 s physics steps under 1/64 s frames, so
// some frames run no step and some run two.
#include "PhysicsTestSupport.h"

#include "DrawnMotion.h"
#include "engine/content/ContentTypes.h"
#include "engine/reflect/Reflect.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;
using namespace engine::test;

namespace {

constexpr float kStep = 0.02f;

class PhysicsInterpolation : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Time::SetFixedDeltaTime(kStep);
    }

    // A floating box sent along +X at `speed`, nothing to slow it.
    Rigidbody* Mover(RigidbodyInterpolation mode, float speed = 5.0f, glm::vec3 at = {0, 10, 0}) {
        Rigidbody* rb = Box("Mover", at);
        rb->SetUseGravity(false);
        rb->SetInterpolation(mode);
        rb->SetVelocity({speed, 0, 0});
        return rb;
    }

    // The transform's position after each of `frames` frames; `each` runs before every frame, as
    // game code of the frame before would.
    std::vector<glm::vec3> Drawn(const Rigidbody& rb, int frames, const std::function<void(int)>& each = {}) {
        std::vector<glm::vec3> out;
        for (int i = 0; i < frames; ++i) {
            if (each) each(i);
            Frame();
            out.push_back(rb.GetTransform()->Position());
        }
        return out;
    }
};

}  // namespace

TEST_F(PhysicsInterpolation, ConstantSpeedIsDrawnEvenlyOnlyWhenInterpolated) {
    struct Case {
        RigidbodyInterpolation Mode;
        bool Even;
    };
    for (const Case c :
         {Case{RigidbodyInterpolation::Interpolate, true}, Case{RigidbodyInterpolation::None, false}}) {
        SCOPED_TRACE(int(c.Mode));
        Rigidbody* rb = Mover(c.Mode);
        Frame(4);
        const int64_t stepsBefore = PhysicsWorld::Instance().StepCount();
        const float startX = rb->Position().x;
        const std::vector<glm::vec3> drawn = Drawn(*rb, 128);
        if (c.Even)
            EXPECT_LT(Unevenness(drawn), 0.01f);
        else
            EXPECT_GT(Unevenness(drawn), 0.5f);  // frames without a step stand still
        // The body itself moves by whole steps, at full speed: the drawn pose never holds it back.
        const int64_t steps = PhysicsWorld::Instance().StepCount() - stepsBefore;
        EXPECT_NEAR(rb->Position().x - startX, 5.0f * kStep * static_cast<float>(steps), 1e-4f);
        // What is drawn is at most one step behind the body, never ahead of it.
        const float lag = rb->Position().x - rb->GetTransform()->Position().x;
        EXPECT_GE(lag, -1e-5f);
        EXPECT_LE(lag, 5.0f * kStep + 1e-5f);
        EXPECT_NEAR(rb->GetTransform()->Position().y, 10.0f, 1e-5f);
        Object::DestroyImmediate(rb->GetGameObject());
    }
}

TEST_F(PhysicsInterpolation, AnInterpolatedCrateComesToRestWhereAPlainOneDoes) {
    Ground();
    Rigidbody* plain = Box("Plain", {-3, 4, 0});
    Rigidbody* smooth = Box("Smooth", {3, 4, 0});
    smooth->SetInterpolation(RigidbodyInterpolation::Interpolate);
    Frame(200);
    EXPECT_TRUE(smooth->IsSleeping());
    EXPECT_NEAR(smooth->GetTransform()->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(smooth->GetTransform()->Position().y, plain->GetTransform()->Position().y, 1e-5f);
    EXPECT_EQ(smooth->GetTransform()->Position(), smooth->Position());
}

TEST_F(PhysicsInterpolation, CodeTeleportsWithoutSlidingFromTheOldPose) {
    struct Case {
        const char* Writer;
        std::function<void(Rigidbody&, glm::vec3)> Teleport;
    };
    const Case cases[] = {
        {"transform", [](Rigidbody& rb, glm::vec3 p) { rb.GetTransform()->SetPosition(p); }},
        {"body", [](Rigidbody& rb, glm::vec3 p) { rb.SetPosition(p); }},
    };
    const glm::vec3 target{-10, 20, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Writer);
        // Each phase of the frame/step pattern, so the teleport lands before frames with and
        // without a step.
        for (int phase = 0; phase < 5; ++phase) {
            SCOPED_TRACE(phase);
            Rigidbody* rb = Mover(RigidbodyInterpolation::Interpolate);
            Frame(10 + phase);
            c.Teleport(*rb, target);
            const std::vector<glm::vec3> drawn = Drawn(*rb, 40);
            // Drawn on the new path from its first frame on: never between the old pose and it.
            for (const glm::vec3& p : drawn) {
                EXPECT_GE(p.x, target.x - 1e-5f);
                EXPECT_NEAR(p.y, target.y, 1e-5f);
                EXPECT_NEAR(p.z, target.z, 1e-5f);
            }
            EXPECT_LE(drawn.front().x, target.x + 5.0f * kStep + 1e-5f);
            // Velocity kept, and even again once the new path is under way.
            EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-5f);
            EXPECT_LT(Unevenness(std::vector<glm::vec3>(drawn.begin() + 3, drawn.end())), 0.01f);
            Object::DestroyImmediate(rb->GetGameObject());
        }
    }
}

TEST_F(PhysicsInterpolation, RotationSetByCodeEachFrameTurnsAboutThePhysicsPositionAndKeepsTheWalkSmooth) {
    struct Case {
        const char* Writer;
        std::function<void(Rigidbody&, glm::quat)> Turn;
    };
    const Case cases[] = {
        {"transform", [](Rigidbody& rb, glm::quat q) { rb.GetTransform()->SetRotation(q); }},
        {"body", [](Rigidbody& rb, glm::quat q) { rb.SetRotation(q); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Writer);
        // Off-centre collider and frozen turning, like a character: a turn about anything but the
        // pivot would push the pivot sideways.
        Rigidbody* rb = Mover(RigidbodyInterpolation::Interpolate, 5.0f, {0, 10, 0});
        rb->GetComponent<BoxCollider>()->SetCenter({0, 0, 0.5f});
        rb->SetFreezeRotation(true);
        Frame(4);
        const float startX = rb->Position().x;
        const int64_t stepsBefore = PhysicsWorld::Instance().StepCount();
        auto yaw = [](int frame) {
            return glm::angleAxis(glm::radians(3.0f * float(frame)), glm::vec3(0, 1, 0));
        };
        const std::vector<glm::vec3> drawn = Drawn(*rb, 128, [&](int i) { c.Turn(*rb, yaw(i)); });
        EXPECT_LT(Unevenness(drawn), 0.01f);
        for (const glm::vec3& p : drawn) EXPECT_NEAR(p.z, 0.0f, 1e-4f);
        // The body went on at full speed along its line, not pulled back to what was drawn.
        const int64_t steps = PhysicsWorld::Instance().StepCount() - stepsBefore;
        EXPECT_NEAR(rb->Position().x - startX, 5.0f * kStep * static_cast<float>(steps), 1e-3f);
        EXPECT_NEAR(rb->Position().z, 0.0f, 1e-4f);
        // The drawn turn is the one code set, and the body has it too.
        EXPECT_NEAR(std::abs(glm::dot(rb->GetTransform()->Rotation(), yaw(127))), 1.0f, 1e-6f);
        EXPECT_NEAR(std::abs(glm::dot(rb->Rotation(), yaw(127))), 1.0f, 1e-6f);
        Object::DestroyImmediate(rb->GetGameObject());
    }
}

TEST_F(PhysicsInterpolation, ARebuildMidFlightKeepsThePhysicsPose) {
    Rigidbody* rb = Mover(RigidbodyInterpolation::Interpolate);
    Frame(4);
    const float startX = rb->Position().x;
    const int64_t stepsBefore = PhysicsWorld::Instance().StepCount();
    for (int i = 0; i < 12; ++i) {
        Frame();
        // Shape and mass changes rebuild the body at its next step or query.
        rb->GetComponent<BoxCollider>()->SetSize(glm::vec3(i % 2 ? 1.0f : 1.2f));
        rb->SetMass(i % 2 ? 1.0f : 2.0f);
    }
    Frame();
    const int64_t steps = PhysicsWorld::Instance().StepCount() - stepsBefore;
    EXPECT_NEAR(rb->Position().x - startX, 5.0f * kStep * static_cast<float>(steps), 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-5f);
}

TEST_F(PhysicsInterpolation, QueriesAndBoundsSeeThePhysicsPose) {
    Rigidbody* rb = Mover(RigidbodyInterpolation::Interpolate, 50.0f);
    const BoxCollider* box = rb->GetComponent<BoxCollider>();
    int checked = 0;
    for (int i = 0; i < 40; ++i) {
        Frame();
        const glm::vec3 physics = rb->Position();
        const float lag = physics.x - rb->GetTransform()->Position().x;
        EXPECT_NEAR(box->GetBounds().Center.x, physics.x, 1e-4f);
        EXPECT_TRUE(box->Contains(physics + glm::vec3(0.45f, 0, 0)));
        if (lag < 0.6f) continue;
        // Where the body is, and the drawn box (more than 0.6 behind) is not.
        ++checked;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(physics + glm::vec3(0.3f, 5, 0), {0, -1, 0}, hit));
        EXPECT_EQ(hit.GetRigidbody(), rb);
        EXPECT_NEAR(hit.Point.y, 10.5f, 1e-4f);
    }
    EXPECT_GT(checked, 5);
}

TEST_F(PhysicsInterpolation, SwitchingOffShowsThePhysicsPoseAgain) {
    Rigidbody* rb = Mover(RigidbodyInterpolation::Interpolate);
    Frame(10);
    ASSERT_NE(rb->GetTransform()->Position(), rb->Position());
    rb->SetInterpolation(RigidbodyInterpolation::None);
    EXPECT_EQ(rb->GetTransform()->Position(), rb->Position());
    const float x = rb->Position().x;
    Frame(5);
    EXPECT_GT(rb->Position().x, x);
    EXPECT_EQ(rb->GetTransform()->Position(), rb->Position());
    // And on again: drawn from where it is, evenly.
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    const std::vector<glm::vec3> drawn = Drawn(*rb, 40);
    EXPECT_LT(Unevenness(std::vector<glm::vec3>(drawn.begin() + 2, drawn.end())), 0.01f);
}

TEST_F(PhysicsInterpolation, ContentNamesTheModeByNameOrNumber) {
    RegisterContentTypes();
    struct Case {
        const char* Json;
        RigidbodyInterpolation Expected;
    };
    const Case cases[] = {
        {R"({"interpolation": "Interpolate"})", RigidbodyInterpolation::Interpolate},
        {R"({"interpolation": 1})", RigidbodyInterpolation::Interpolate},
        {R"({"interpolation": "None"})", RigidbodyInterpolation::None},
        {R"({})", RigidbodyInterpolation::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        GameObject* o = GameObject::CreateInert("Crate");
        auto* rb = o->AddComponent<Rigidbody>();
        ReadContext ctx{"Crate.json"};
        ASSERT_TRUE(ReadJson(c.Json, *rb, ctx));
        EXPECT_EQ(rb->Interpolation(), c.Expected);
        Object::DestroyImmediate(o);
    }
}
