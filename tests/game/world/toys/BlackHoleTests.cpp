// Black holes on a small world at 1/64 s frames: which trigger events capture a body, what a
// capture does to it, the spiral pull and the shrinking, and the swallowing at the core.
#include "../../characters/collisions/CollisionTestSupport.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/world/placing/PlacingComponents.h"
#include "game/world/toys/BlackHole.h"
#include "game/world/toys/ToySystems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

using InBlackHoleData = BlackHoleSystem::InBlackHoleData;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Tests either raise trigger events by hand and run the system, or build a capture with Capture
// and call Pull on it directly, which checks the movement without events, entities or physics.
class BlackHoles : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Systems->Add<BlackHoleSystem>();
        Systems->Init();
    }
    // A black hole at `at` with a trigger capture sphere of radius 13 under its collector.
    CollisionCollector* MakeBlackHole(glm::vec3 at, bool onlyGlimmets = false) {
        GameObject* object = GameObject::Create("BlackHole");
        object->GetTransform()->SetPosition(at);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->SetRadius(13.0f);
        sphere->SetIsTrigger(true);
        object->AddComponent<BlackHole>()->OnlyGlimmets = onlyGlimmets;
        // The BlackHole component and the sphere are attached before the object is collected, so
        // the collector is set up on a complete object.
        return Collect(object);
    }
    // A registered crate: a dynamic 1 m box with a child collider.
    CollisionCollector* Crate(glm::vec3 at, bool kinematic = false) {
        GameObject* object = Box("Crate", at, 1.0f, kinematic);
        GameObject* child = GameObject::Create("Lid");
        // False keeps the local pose, so the lid sits at the crate's origin. Its collider gives
        // the same body a second one that can raise an event.
        child->GetTransform()->SetParent(object->GetTransform(), false);
        child->AddComponent<BoxCollider>();
        return Collect(object);
    }
    // The event a black hole's collector raises about a collider of the body.
    void Raise(CollisionCollector* hole, CollisionCollector* body, Collider* collider,
               PhysicTriggerData::Mode mode = PhysicTriggerData::Mode::Enter) {
        // Writes the event straight into the pool, as if physics had reported it. Both entities
        // are packed, so the two collectors must already be registered.
        PhysicTriggerData& data = World().GetPool<PhysicTriggerData>().Add(World().NewEntity());
        data.mode = mode;
        data.first = hole;
        data.other = body;
        data.triggerCollider = collider;
        data.firstEntity.Set(World(), hole->EcsEntity());
        data.otherEntity.Set(World(), body->EcsEntity());
    }
    void RunSystems() {
        Systems->Run();
        // Events are cleared after the run, so each is seen by a single run. Anything raised has
        // to be in place before this method is called.
        ClearEvents();
    }
    int Captures() { return World().GetPool<InBlackHoleData>().Count(); }
    // A capture as a black hole at the origin would make it, with a body at the given place. The
    // centre and the orbit normal are left at their defaults and no rigid body is set, so a test
    // changes only what it is about.
    InBlackHoleData Capture(float x, float z = 0.0f) {
        InBlackHoleData data;
        data.AttractionSpeed = 10.0f;
        data.OrbitSpeed = 20.0f;
        data.Radius = 13.0f;
        data.OrbitRadius = 10.0f;
        data.RemoveRadius = 3.0f;
        GameObject* body = GameObject::Create("Body");
        body->GetTransform()->SetPosition({x, 0, z});
        data.Transform = body->GetTransform();
        data.InitScale = glm::vec3(1.0f);
        return data;
    }
};

TEST_F(BlackHoles, AFreeBodyIsCapturedAndTheCapturedBodyIsKinematicWithoutCollidersAndBusy) {
    CollisionCollector* hole = MakeBlackHole({0, 2, 0});
    // A quarter turn about Z takes the up vector 0, 1, 0 to -1, 0, 0, which is the orbit normal
    // expected below. An unrotated hole could not show that the normal follows its transform.
    hole->GetTransform()->SetEulerAngles({0, 0, 90});  // its up is the world's -X
    CollisionCollector* crate = Crate({12, 2, 0});
    // The scale is changed before the capture, because InitScale has to record the size the body
    // had at that moment.
    crate->GetTransform()->SetLocalScale({2, 2, 2});
    Raise(hole, crate, crate->GetComponent<Collider>());
    // Both events wait in the same run: the first marks the crate busy, and the second must then
    // be turned down.
    Raise(hole, crate, crate->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Collider>());
    RunSystems();
    ASSERT_EQ(Captures(), 1) << "its second collider finds it busy";
    EXPECT_TRUE(World().GetPool<IsBusy>().Has(crate->EcsEntity()));
    EXPECT_TRUE(crate->RB()->IsKinematic());
    for (const Collider* collider : crate->GetGameObject()->GetComponentsInChildren<Collider>(true))
        EXPECT_FALSE(collider->Enabled()) << collider->GetGameObject()->Name();
    int e = *World().Filter<InBlackHoleData>().End().begin();
    const InBlackHoleData& data = World().GetPool<InBlackHoleData>().Get(e);
    EXPECT_NE(e, crate->EcsEntity()) << "on an entity of its own";
    ExpectNear(data.CenterPoint, {0, 2, 0});
    ExpectNear(data.OrbitNormal, {-1, 0, 0});
    EXPECT_EQ(data.Radius, 13.0f);
    EXPECT_EQ(data.OrbitRadius, 10.0f);
    EXPECT_EQ(data.RemoveRadius, 3.0f);
    EXPECT_EQ(data.AttractionSpeed, 10.0f);
    EXPECT_EQ(data.OrbitSpeed, 20.0f);
    EXPECT_EQ(data.InitScale, glm::vec3(2.0f));
    EXPECT_EQ(data.Rigidbody.Get(), crate->RB());
    // The capture refers to the body by packed entity, which still allows a check that the entity
    // is alive after it may have been deleted.
    EXPECT_TRUE(data.PackedEntity == World().PackEntityWithWorld(crate->EcsEntity()));
}

TEST_F(BlackHoles, BodiesThatAreFixedHeldMarkedOrOnlyTouchingWithTriggersAreNeverTaken) {
    enum class Kind { Kinematic, Busy, Ignored, TriggerOnly, NoGlimmet, Glimmet, Exit };
    struct Case {
        const char* name;
        Kind kind;
        bool taken;
    };
    // Each case changes one thing about an otherwise free crate, so a wrong result points to a
    // single condition. The Glimmet case is the counterpart that shows OnlyGlimmets does not shut
    // out everything.
    for (const Case& c : {Case{"kinematic", Kind::Kinematic, false}, Case{"carried", Kind::Busy, false},
                          Case{"IgnoreBlackHole", Kind::Ignored, false},
                          Case{"touching with a trigger", Kind::TriggerOnly, false},
                          Case{"no GlimmetTag under OnlyGlimmets", Kind::NoGlimmet, false},
                          Case{"a GlimmetTag under OnlyGlimmets", Kind::Glimmet, true},
                          Case{"an exit", Kind::Exit, false}}) {
        SCOPED_TRACE(c.name);
        const bool onlyGlimmets = c.kind == Kind::NoGlimmet || c.kind == Kind::Glimmet;
        CollisionCollector* hole = MakeBlackHole({0, 0, 0}, onlyGlimmets);
        CollisionCollector* crate = Crate({5, 0, 0}, c.kind == Kind::Kinematic);
        Collider* collider = crate->GetComponent<Collider>();
        if (c.kind == Kind::Busy) World().GetPool<IsBusy>().Add(crate->EcsEntity());
        if (c.kind == Kind::Ignored) crate->GetGameObject()->AddComponent<IgnoreBlackHole>();
        if (c.kind == Kind::TriggerOnly) collider->SetIsTrigger(true);
        if (c.kind == Kind::Glimmet) crate->GetGameObject()->AddComponent<GlimmetTag>();
        Raise(hole, crate, collider,
              c.kind == Kind::Exit ? PhysicTriggerData::Mode::Exit : PhysicTriggerData::Mode::Enter);
        // Seen from the body's side, the same touch captures nothing either.
        Raise(crate, hole, hole->GetComponent<Collider>());
        RunSystems();
        EXPECT_EQ(Captures(), c.taken ? 1 : 0);
        // A crate that was turned down must keep its body as it was, so only the taken one and the
        // one made kinematic may be kinematic here.
        EXPECT_EQ(crate->RB()->IsKinematic(), c.taken || c.kind == Kind::Kinematic);
        // A capture does not go away with its black hole, so it is deleted by hand before the next
        // case counts again.
        for (int e : World().Filter<InBlackHoleData>().End()) World().GetPool<InBlackHoleData>().Del(e);
        Remove(crate->GetGameObject());
        Remove(hole->GetGameObject());
    }
}

TEST_F(BlackHoles, ABodyFallsStraightInFromAfarAndCirclesInsideTheOrbitZone) {
    struct Case {
        float x;
        glm::vec3 step;  // in one 1/8 s frame
    };
    // With the defaults bodies circle only closer than sqrt(58) (about 7.6) to the centre.
    for (const Case& c : {Case{12.0f, {-1.25f, 0, 0}}, Case{7.0f, {-1.25f, 0, -2.0408f}},
                          Case{7.7f, {-1.25f, 0, 0}}, Case{3.5f, {-1.25f, 0, -20 * 0.125f * 3.25f / 49}}}) {
        InBlackHoleData data = Capture(c.x);
        BlackHoleSystem::Pull(data, 0.125f);
        ExpectNear(data.Transform->Position() - glm::vec3(c.x, 0, 0), c.step);
    }
}

TEST_F(BlackHoles, ABodyShrinksTowardsATenthAtTheCoreByAtMostTheFrameTime) {
    struct Case {
        float x;
        float scaleAfter;  // of a unit scale, each axis, after one 1/8 s frame
    };
    // The limit applies to the length of the scale change as a vector, so each axis moves by about
    // 0.0722 and a unit scale becomes about 0.928.
    const float step = 0.125f / std::sqrt(3.0f);  // a change of length 0.125 across three axes
    // At 12 the body is already inside the radius of 13 and yet keeps its full size: shrinking
    // sets in further in.
    for (const Case& c : {Case{13.0f, 1.0f}, Case{7.0f, 1.0f - step}, Case{12.0f, 1.0f}}) {
        InBlackHoleData data = Capture(c.x);
        BlackHoleSystem::Pull(data, 0.125f);
        ExpectNear(data.Transform->LocalScale(), glm::vec3(c.scaleAfter));
    }
    // Close to its target it lands on it: at the core's edge the target is the tenth.
    InBlackHoleData data = Capture(3.0f);
    // From 0.12 to 0.1 the change has a length of about 0.035, less than the 0.125 allowed, so the
    // scale arrives exactly instead of stopping short or passing its target.
    data.Transform->SetLocalScale(glm::vec3(0.12f));
    BlackHoleSystem::Pull(data, 0.125f);
    ExpectNear(data.Transform->LocalScale(), glm::vec3(0.1f));
}

TEST_F(BlackHoles, ZonesOfNoDepthCountAsCrossedInsteadOfDividingByZero) {
    InBlackHoleData data = Capture(5.0f);
    // All three radii are now 3, so both the orbit zone and the capture zone have a depth of zero,
    // the value their shares are divided by.
    data.OrbitRadius = data.RemoveRadius;
    data.Radius = data.RemoveRadius;
    BlackHoleSystem::Pull(data, 0.125f);
    // Straight in at full speed, no orbit; the capture zone counts as not entered yet, so the
    // body keeps its size (and nothing turns into NaN).
    ExpectNear(data.Transform->Position(), {3.75f, 0, 0});
    ExpectNear(data.Transform->LocalScale(), glm::vec3(1.0f));
    // Now the body is inside the core radius. Only finite values are asked for here, not a
    // particular place or size.
    data.Transform->SetPosition({2.0f, 0, 0});
    BlackHoleSystem::Pull(data, 0.125f);
    EXPECT_TRUE(std::isfinite(data.Transform->Position().x));
    EXPECT_TRUE(std::isfinite(data.Transform->LocalScale().x));
}

TEST_F(BlackHoles, AtTheCoreTheBodyVanishesWithoutDeathDamageEffectRagdollOrFragments) {
    CollisionCollector* hole = MakeBlackHole({0, 0, 0});
    CollisionCollector* crate = Crate({4, 0, 0});
    // Kept as a number because the entity is deleted further down, after which the collector
    // should no longer be asked for it.
    const int entity = crate->EcsEntity();
    Raise(hole, crate, crate->GetComponent<Collider>());
    int frames = 0;
    // The limit of 64 frames, one second, keeps the loop from hanging if the body never arrives;
    // the ASSERT after it then reports the failure.
    while (!World().GetPool<GameObjectDestroy>().Has(entity) && frames < 64) {
        RunSystems();
        Frame();
        ++frames;
    }
    ASSERT_TRUE(World().GetPool<GameObjectDestroy>().Has(entity));
    // 1 m to fall at 10 m/s (and a sideways swing) takes a few frames, not one.
    EXPECT_GT(frames, 3);
    EXPECT_LE(glm::length(crate->GetTransform()->Position()), 3.0f);
    EXPECT_TRUE(World().GetPool<DieWithoutDamage>().Has(entity));
    EXPECT_TRUE(World().GetPool<DieWithoutEffect>().Has(entity));
    EXPECT_TRUE(World().GetPool<DieWithoutRagdoll>().Has(entity));
    EXPECT_TRUE(World().GetPool<DieWithoutRayFire>().Has(entity));
    // Once the body is gone its capture is dropped in the next frame.
    World().DelEntity(entity);
    Remove(crate->GetGameObject());
    RunSystems();
    EXPECT_EQ(Captures(), 0);
}

TEST_F(BlackHoles, ACaptureOutlivesItsBlackHole) {
    CollisionCollector* hole = MakeBlackHole({0, 0, 0});
    CollisionCollector* crate = Crate({8, 0, 0});
    Raise(hole, crate, crate->GetComponent<Collider>());
    RunSystems();
    ASSERT_EQ(Captures(), 1);
    // The pull has to go on from the centre, speeds and radii copied into the capture, since the
    // hole's own transform no longer exists.
    Remove(hole->GetGameObject());
    // The 5 m from 8 to the core take 32 frames of inward movement, so 64 leave room for the
    // circling.
    for (int i = 0; i < 64 && !World().GetPool<GameObjectDestroy>().Has(crate->EcsEntity()); ++i) {
        Frame();
        RunSystems();
    }
    EXPECT_TRUE(World().GetPool<GameObjectDestroy>().Has(crate->EcsEntity()));
    EXPECT_TRUE(crate->RB()->IsKinematic());
}

TEST_F(BlackHoles, ARealTouchOfTheCaptureSphereCaptures) {
    MakeBlackHole({0, 0, 0});
    // The near face of the 1 m box starts at 19.5 and meets the sphere at 13 after 6.5 m, about 42
    // frames at 10 m/s. The box centre is then at 13.5.
    CollisionCollector* crate = Crate({20, 0, 0});
    crate->RB()->SetVelocity({-10, 0, 0});
    // No event is raised by hand here: the frame has to produce it through physics before the
    // systems run, and RunSystems then clears it.
    for (int i = 0; i < 64 && Captures() == 0; ++i) {
        Frame();
        RunSystems();
    }
    ASSERT_EQ(Captures(), 1);
    EXPECT_NEAR(crate->GetTransform()->Position().x, 13.5f, 0.5f) << "where it touched the sphere";
}

}  // namespace
