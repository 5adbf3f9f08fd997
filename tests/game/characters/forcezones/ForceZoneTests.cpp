// Force zones with the engine's physics: the push that entering and leaving zones adds up and takes
// back, zones that go away with bodies inside, and the force system's push up to the push's size.
#include "../collisions/CollisionTestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/Math.h"
#include "game/characters/forcezones/ForceZone.h"
#include "game/characters/forcezones/Forceable.h"
#include "game/characters/forcezones/ForceableSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace engine;
using namespace game;
using namespace game::test;
using engine::test::kFrame;

namespace {

// Zones change a body's push when physics reports it entering or leaving, and the force system
// turns the summed push into velocity. The tests read both ends: ExternalForce and ForcesCount for
// the sum, the body's velocity for the effect.
class ForceZones : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Systems->Add<ForceableSystem>();
        Systems->Init();
    }

    // A trigger box with a ForceZone; with `dummyRotation` its push follows a child turned so.
    ForceZone* Zone(const std::string& name, glm::vec3 center, glm::vec3 size, float force = 10.0f,
                    std::optional<glm::vec3> dummyRotation = std::nullopt, glm::vec3 zoneRotation = {}) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPositionAndRotation(center, Quat::Euler(zoneRotation));
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        auto* zone = object->AddComponent<ForceZone>();
        zone->_force = force;
        if (dummyRotation) {
            GameObject* dummy = GameObject::Create(name + " Direction");
            // The dummy keeps its local rotation under the zone, so its turn comes on top of the
            // zone's own.
            dummy->GetTransform()->SetParent(object->GetTransform(), false);
            dummy->GetTransform()->SetLocalEulerAngles(*dummyRotation);
            zone->_directionDummy = dummy->GetTransform();
        }
        return zone;
    }
    // A floating 1 m box body of 10 kg with a Forceable, registered.
    Forceable* Body(const std::string& name, glm::vec3 position, float multiplier = 1.0f) {
        GameObject* object = Box(name, position, 10.0f);
        auto* forceable = object->AddComponent<Forceable>();
        forceable->_forceMultiplier = multiplier;
        EcsFactory::RegisterInEcs(object, World());
        return forceable;
    }
    // The object must have a Rigidbody, as the pointer is dereferenced without a check.
    static Rigidbody& RB(const Forceable& f) { return *f.GetComponent<Rigidbody>(); }
    // Physics goes first and tells the zones who entered or left, then the systems push with the
    // updated sum. A body that enters a zone is therefore already pushed in the same step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            Systems->Run();
            ClearEvents();
        }
    }
    // Puts the body somewhere and holds it still, then lets a frame tell the zones.
    void MoveTo(Forceable& f, glm::vec3 position) {
        f.GetTransform()->SetPosition(position);
        RB(f).SetVelocity({});
        Step();
    }
};

// Both zones push along (sin 37°, cos 37°, 0), a direction whose sums do not come out round.
constexpr glm::vec3 kSlant{0, 0, -37};

}  // namespace

TEST_F(ForceZones, OverlappingZonesAddUpAndTheLastExitLeavesExactlyNoPush) {
    // A reaches from x = -5 to 5 and B from 0 to 10. The 1 m body is in both at 2.5, in A alone at
    // -3 and in neither at -30.
    ForceZone* a = Zone("A", {0, 0, 0}, {10, 4, 4}, 10.0f, kSlant);
    Zone("B", {5, 0, 0}, {10, 4, 4}, 10.0f, kSlant);
    const glm::vec3 direction = a->Direction();
    ASSERT_NEAR(direction.x, std::sin(glm::radians(37.0f)), 1e-5f);

    Forceable* body = Body("Body", {-30, 0, 0});
    MoveTo(*body, {2.5f, 0, 0});  // in both
    EXPECT_EQ(body->ForcesCount, 2);
    EXPECT_NEAR(glm::distance(body->ExternalForce, direction * 20.0f), 0.0f, 1e-5f);
    MoveTo(*body, {-3, 0, 0});  // in A only
    EXPECT_EQ(body->ForcesCount, 1);
    EXPECT_NEAR(glm::distance(body->ExternalForce, direction * 10.0f), 0.0f, 1e-5f);
    MoveTo(*body, {-30, 0, 0});
    EXPECT_EQ(body->ForcesCount, 0);
    // The comparison is exact on purpose. Adding and subtracting slanted pushes can leave a tiny
    // rest, which would go on pushing the body for ever, so the last exit has to end at a true
    // zero.
    EXPECT_EQ(body->ExternalForce, glm::vec3(0.0f));
    // Pushed no more: it keeps the velocity it has.
    RB(*body).SetVelocity({1, 0, 0});
    Step(4);
    EXPECT_NEAR(RB(*body).Velocity().x, 1.0f, 1e-5f);
}

TEST_F(ForceZones, AZoneThatGoesAwayWithBodiesInsideTakesItsPushBack) {
    struct Case {
        const char* Name;
        std::function<void(ForceZone&)> GoAway;
    };
    const Case cases[] = {
        {"destroyed", [](ForceZone& zone) { Object::Destroy(zone.GetGameObject()); }},
        {"its object switched off", [](ForceZone& zone) { zone.GetGameObject()->SetActive(false); }},
        {"the zone disabled", [](ForceZone& zone) { zone.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ForceZone* a = Zone("A", {0, 0, 0}, {10, 4, 4}, 10.0f, kSlant);
        ForceZone* b = Zone("B", {5, 0, 0}, {10, 4, 4}, 10.0f, kSlant);
        // One of the cases destroys zone B, so the clean-up at the end goes through references
        // that can tell whether the object is still there.
        const ObjRef<GameObject> zoneA(a->GetGameObject()), zoneB(b->GetGameObject());
        const glm::vec3 direction = a->Direction();
        Forceable* both = Body("In both", {-30, 0, 0});
        // This body waits at z = 10, outside both zones, which reach only 2 to each side. At x = 8
        // it is then in B alone and should lose its whole push when B goes.
        Forceable* inB = Body("In B", {-30, 0, 10});
        MoveTo(*both, {2.5f, 0, 0});
        MoveTo(*inB, {8, 0, 0});
        ASSERT_EQ(both->ForcesCount, 2);
        ASSERT_EQ(inB->ForcesCount, 1);

        c.GoAway(*b);
        // Object::Destroy is deferred, so a frame has to pass before all three ways of going away
        // can be compared.
        Step();
        EXPECT_EQ(inB->ForcesCount, 0);
        EXPECT_EQ(inB->ExternalForce, glm::vec3(0.0f));
        EXPECT_EQ(both->ForcesCount, 1);
        EXPECT_NEAR(glm::distance(both->ExternalForce, direction * 10.0f), 0.0f, 1e-5f);
        // Its push is not taken twice when the body then leaves it, or when it comes back.
        MoveTo(*both, {-3, 0, 0});
        EXPECT_EQ(both->ForcesCount, 1);
        MoveTo(*both, {-30, 0, 0});
        EXPECT_EQ(both->ForcesCount, 0);
        EXPECT_EQ(both->ExternalForce, glm::vec3(0.0f));
        MoveTo(*inB, {-30, 0, 10});
        EXPECT_EQ(inB->ForcesCount, 0);

        for (const ObjRef<GameObject>& zone : {zoneA, zoneB})
            if (GameObject* left = zone.Get()) Remove(left);
        // Both bodies are removed and a step follows, so the next case starts with nothing inside
        // its zones.
        Remove(both->GetGameObject());
        Remove(inB->GetGameObject());
        Step();
    }
}

TEST_F(ForceZones, ABodySwitchedOffInsideAZoneLetsGoAndIsPushedOnceWhenItComesBack) {
    // As the player does when it mounts a vehicle: its collider leaves the zone without an exit.
    ForceZone* zone = Zone("A", {0, 0, 0}, {10, 4, 4}, 10.0f, kSlant);
    const glm::vec3 direction = zone->Direction();
    Forceable* body = Body("Body", {0, 0, 0});
    Step();
    ASSERT_EQ(body->ForcesCount, 1);
    body->GetGameObject()->SetActive(false);
    // This is checked before any step: the push must end at the moment of switching off, because
    // no exit will be reported later.
    EXPECT_EQ(body->ForcesCount, 0);
    EXPECT_EQ(body->ExternalForce, glm::vec3(0.0f));
    Step(8);
    EXPECT_EQ(body->ExternalForce, glm::vec3(0.0f)) << "pushed while switched off";

    body->GetGameObject()->SetActive(true);
    RB(*body).SetVelocity({});
    Step();
    EXPECT_EQ(body->ForcesCount, 1);
    EXPECT_NEAR(glm::distance(body->ExternalForce, direction * 10.0f), 0.0f, 1e-5f);
    // The zone's own record has to match the body's count. A stale entry from before the
    // switch-off would make it 2, and the push would be taken back too often or too seldom.
    EXPECT_EQ(zone->PushCount(*body), 1);
    MoveTo(*body, {-30, 0, 0});
    EXPECT_EQ(body->ForcesCount, 0);
    EXPECT_EQ(body->ExternalForce, glm::vec3(0.0f));
    // Nothing is left for the zone to take back.
    MoveTo(*body, {0, 0, 0});
    // The body is inside again when the zone goes, so exactly one push is taken back and the count
    // ends at 0, not below.
    Object::Destroy(zone->GetGameObject());
    Step();
    EXPECT_EQ(body->ForcesCount, 0);
    EXPECT_EQ(body->ExternalForce, glm::vec3(0.0f));
}

TEST_F(ForceZones, TheSystemPushesOnlyUpToThePushsOwnSizeAlongIt) {
    struct Case {
        const char* Name;
        float Speed;  // along the push
        float Multiplier;
        float GainPerFrame;
    };
    // The gain is push times multiplier over 64 frames, so 10 gives about 0.156 per frame whatever
    // the body's 10 kg. It stops once the speed along the push reaches push times multiplier: a
    // body at 10 gains nothing with multiplier 1 but still gains with 2, and one at 14 is not
    // slowed down.
    const Case cases[] = {
        {"at rest", 0.0f, 1.0f, 10.0f / 64},
        {"at 9", 9.0f, 1.0f, 10.0f / 64},
        {"at 10", 10.0f, 1.0f, 0.0f},
        {"faster than the push", 14.0f, 1.0f, 0.0f},
        {"against the push", -12.0f, 1.0f, 10.0f / 64},
        {"with multiplier 2", 0.0f, 2.0f, 20.0f / 64},
        {"with multiplier 2 at 10", 10.0f, 2.0f, 20.0f / 64},
    };
    // Turned so that its up axis, the push, points along +X; long along that axis.
    Zone("Wind", {0, 0, 0}, {10, 400, 10}, 10.0f, std::nullopt, {0, 0, -90});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Forceable* body = Body("Body", {0, 0, 0}, c.Multiplier);
        Step();
        ASSERT_EQ(body->ForcesCount, 1);
        // The step that brought the body into the zone already pushed it once. Setting the speed
        // afterwards makes the next step's gain the only one measured.
        RB(*body).SetVelocity({c.Speed, 0, 0});
        Step();
        EXPECT_NEAR(RB(*body).Velocity().x - c.Speed, c.GainPerFrame, 1e-4f);
        EXPECT_NEAR(RB(*body).Velocity().y, 0.0f, 1e-5f);
        Remove(body->GetGameObject());
        Step();
    }
}

TEST_F(ForceZones, ThePushFollowsTheDummysUpAxisOrTheZonesOwn) {
    struct Case {
        const char* Name;
        std::optional<glm::vec3> Dummy;
        glm::vec3 ZoneRotation;
        glm::vec3 Direction;
    };
    // Turning up by 90 degrees about Z gives -X, and about X gives +Z. In the last case the
    // dummy's -90 undoes the zone's 90, so the push points up again.
    const Case cases[] = {
        {"no dummy, zone upright", std::nullopt, {0, 0, 0}, {0, 1, 0}},
        {"no dummy, zone turned 90 about Z", std::nullopt, {0, 0, 90}, {-1, 0, 0}},
        {"dummy turned 90 about X", glm::vec3(90, 0, 0), {0, 0, 0}, {0, 0, 1}},
        {"dummy turned 90 about Z in a turned zone", glm::vec3(0, 0, -90), {0, 0, 90}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ForceZone* zone = Zone("Zone", {0, 0, 0}, {6, 6, 6}, 10.0f, c.Dummy, c.ZoneRotation);
        Forceable* body = Body("Body", {0, 0, 0});
        Step();
        EXPECT_NEAR(glm::distance(body->ExternalForce, c.Direction * 10.0f), 0.0f, 1e-4f);
        const glm::vec3 v = RB(*body).Velocity();
        // One step has passed since the body appeared in the zone, so it has exactly one frame of
        // push, 10 / 64.
        EXPECT_NEAR(glm::distance(v, c.Direction * (10.0f / 64)), 0.0f, 1e-4f);
        Remove(body->GetGameObject());
        Remove(zone->GetGameObject());
        Step();
    }
}

TEST_F(ForceZones, AForceableWithoutARigidBodyIsToldOnceAndSkipped) {
    LogCapture capture;
    GameObject* loose = GameObject::Create("Loose");
    auto* forceable = loose->AddComponent<Forceable>();
    EcsFactory::RegisterInEcs(loose, World());
    // The push is written in by hand, so the force system has something to apply and really meets
    // the missing body.
    forceable->ExternalForce = {10, 0, 0};
    forceable->ForcesCount = 1;
    // Three steps with one expected message show that the error is not repeated every frame.
    Step(3);
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        std::vector<std::string>{"Forceable on Loose: no Rigidbody on its object; zones do not push it"});
    EXPECT_EQ(loose->GetComponent<Rigidbody>(), nullptr);
}
