/*
 * Checks that the physics components take their settings from JSON, and that a copy made from an
 * inert template joins the world while the template stays out. A second part tests the surface
 * materials: the table of combining rules first, then balls dropped in a running world. Inert
 * objects are destroyed by hand at the end of their tests.
 */
#include "PhysicsTestSupport.h"

#include "engine/content/ContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace engine::test;

namespace {

class PhysicsContent : public PhysicsTest {
protected:
    void SetUp() override {
        RegisterContentTypes();
        PhysicsTest::SetUp();
    }
};

}  // namespace

TEST_F(PhysicsContent, BodiesAndCollidersReadTheirFieldsFromContent) {
    GameObject* o = GameObject::CreateInert("Crate");
    auto* rb = o->AddComponent<Rigidbody>();
    auto* box = o->AddComponent<BoxCollider>();
    ReadContext ctx{"Crate.json"};
    // The number 112 is 16 + 32 + 64, three flags in one value, and has to read back as
    // FreezeRotation.
    ASSERT_TRUE(ReadJson(R"({"mass": 4, "isKinematic": true, "drag": 0.5, "constraints": 112})", *rb, ctx));
    ASSERT_TRUE(ReadJson(R"({"size": [2, 1, 3], "center": [0, 1, 0], "isTrigger": false,
                             "material": {"dynamicFriction": 0.2, "bounciness": 0.7, "bounceCombine": 3}})",
                         *box, ctx));
    EXPECT_FLOAT_EQ(rb->Mass(), 4.0f);
    EXPECT_TRUE(rb->IsKinematic());
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(box->Size(), glm::vec3(2, 1, 3));
    EXPECT_FLOAT_EQ(box->Material().Bounciness, 0.7f);
    EXPECT_EQ(box->Material().BounceCombine, PhysicMaterialCombine::Maximum);
    Object::DestroyImmediate(o);
}

TEST_F(PhysicsContent, AnInstantiatedTemplateJoinsTheWorldWithItsSettings) {
    GameObject* tmpl = GameObject::CreateInert("Crate");
    tmpl->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    tmpl->AddComponent<Rigidbody>()->SetMass(5.0f);
    // Having a Rigidbody is not enough to count: the template is inert, so the world is still
    // empty of bodies.
    EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 0u);
    Ground();
    GameObject* copy = Instantiate(tmpl, glm::vec3(0, 4, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 1u);
    Frame(150);
    // A box 2 high rests with its centre 1 above the ground.
    EXPECT_NEAR(copy->GetTransform()->Position().y, 1.0f, 0.03f);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->Mass(), 5.0f);
    // The template stays out of the world.
    EXPECT_EQ(tmpl->GetTransform()->Position(), glm::vec3(0.0f));
    Object::DestroyImmediate(tmpl);
}

TEST_F(PhysicsContent, BouncinessAndFrictionCombineByTheirRules) {
    struct Case {
        float A, B;
        PhysicMaterialCombine RuleA, RuleB;
        float Expected;
    };
    using C = PhysicMaterialCombine;
    // Where the two sides have different rules, one of them decides: Minimum over Average,
    // Multiply over Minimum, giving 0.2 * 0.6 = 0.12, and Maximum over Average from the second
    // side.
    const Case cases[] = {
        {0.2f, 0.6f, C::Average, C::Average, 0.4f},
        {0.2f, 0.6f, C::Minimum, C::Average, 0.2f},
        {0.2f, 0.6f, C::Multiply, C::Minimum, 0.12f},
        {0.2f, 0.6f, C::Average, C::Maximum, 0.6f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PhysicMaterial::Combine(c.A, c.RuleA, c.B, c.RuleB), c.Expected);

    // A bouncy ball on a bouncy floor comes back up; a dead one stays down.
    for (float bounce : {0.0f, 0.9f}) {
        GameObject* ground = Ground();
        PhysicMaterial m;
        m.Bounciness = bounce;
        ground->GetComponent<BoxCollider>()->SetMaterial(m);
        Rigidbody* ball = Ball("Ball", {0, 3, 0});
        ball->GetGameObject()->GetComponent<SphereCollider>()->SetMaterial(m);
        float top = 0.0f;
        bool landed = false;
        for (int i = 0; i < 120; ++i) {
            Frame();
            // An upward speed marks the rebound, and the height counts only from then on, or the
            // drop from 3 would be the top. A ball that does not bounce may never set landed; top
            // then stays 0 and passes.
            if (ball->Velocity().y > 0.5f) landed = true;
            if (landed) top = std::max(top, ball->GetTransform()->Position().y);
        }
        if (bounce > 0.0f)
            EXPECT_GT(top, 1.5f);
        else
            EXPECT_LT(top, 0.6f);
        Object::DestroyImmediate(ground);
        Object::DestroyImmediate(ball->GetGameObject());
    }
}
