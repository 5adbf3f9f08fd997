// A body whose object is scaled gets its colliders rebuilt at the new size before the next step:
// a crate resting on the floor and grown to twice its size rises out of the floor to rest on it
// again, without being thrown.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace engine::test;

namespace {

class Rescale : public PhysicsTest {};

}  // namespace

TEST_F(Rescale, ACrateGrownInTheFloorRisesOutOfItWithoutBeingLaunched) {
    struct Case {
        float Scale;
        int Frames;  // over which it grows
    };
    for (const Case c : {Case{2.0f, 1}, Case{2.0f, 64}, Case{0.5f, 1}}) {
        SCOPED_TRACE(c.Scale);
        GameObject* ground = Ground();
        Rigidbody* crate = Box("Crate", {0.0f, 0.5f, 0.0f}, 10.0f);
        Frame(16);
        float fastestUp = 0.0f, highest = 0.0f;
        for (int i = 1; i <= c.Frames; ++i) {
            const float s = 1.0f + (c.Scale - 1.0f) * float(i) / float(c.Frames);
            crate->GetTransform()->SetLocalScale(glm::vec3(s));
            Frame();
            fastestUp = std::max(fastestUp, crate->Velocity().y);
            highest = std::max(highest, crate->GetTransform()->Position().y);
        }
        for (int i = 0; i < 128; ++i) {
            Frame();
            fastestUp = std::max(fastestUp, crate->Velocity().y);
            highest = std::max(highest, crate->GetTransform()->Position().y);
        }
        // Resting on the floor at its new half height.
        EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f * c.Scale, 0.03f);
        EXPECT_LT(glm::length(crate->Velocity()), 0.05f);
        // Pushed out, not thrown: never far above where it comes to rest.
        EXPECT_LT(highest, 0.5f * c.Scale + 0.25f);
        EXPECT_LT(fastestUp, 8.0f);
        Object::DestroyImmediate(crate->GetGameObject());
        Object::DestroyImmediate(ground);
        Frame();
    }
}
