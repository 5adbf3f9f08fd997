// The collision collector: which body it speaks for, the velocity it records, and the event
// entities its trigger and collision notices become (with their fields and when there are none).
#include "CollisionTestSupport.h"
#include "engine/app/SceneDump.h"
#include "engine/core/Time.h"
#include "game/GameModule.h"
#include "game/frame/Facade.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Drives CollisionCollector through real physics steps and checks what it leaves on the body and
// in the entity world. Zone and Visitor build the two sides of a trigger meeting, each with its
// collider on a child, so a notice has to be traced from that collider up to the collector above
// it. Tests advance with Frame and read the result with Events; Frame leaves events in the world,
// so they pile up until ClearEvents. Registration brings a dynamic body to rest, so a velocity has
// to be set after it.
class Collector : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Systems->Init();
    }
    // A registered zone: a 2 m trigger on a child of the collector's object (a body is added).
    CollisionCollector* Zone(glm::vec3 position, bool registered = true) {
        GameObject* zone = GameObject::Create("Zone");
        zone->GetTransform()->SetPosition(position);
        GameObject* volume = GameObject::Create("Volume");
        volume->GetTransform()->SetParent(zone->GetTransform(), false);
        auto* box = volume->AddComponent<BoxCollider>();
        // Centred on the zone, the trigger spans 1 m to each side. Visitor's shell spans 0.25 m,
        // so the two overlap while their centres are less than 1.25 m apart along x.
        box->SetSize(glm::vec3(2.0f));
        box->SetIsTrigger(true);
        auto* collector = zone->AddComponent<CollisionCollector>();
        if (registered) EcsFactory::RegisterInEcs(zone, World());
        return collector;
    }
    // A floating body whose collider sits on a child of the collector's object.
    CollisionCollector* Visitor(glm::vec3 position, glm::vec3 velocity, bool registered = true) {
        GameObject* visitor = GameObject::Create("Visitor");
        visitor->GetTransform()->SetPosition(position);
        auto* body = visitor->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        GameObject* shell = GameObject::Create("Shell");
        // With false the shell keeps its local pose and so sits at the visitor's centre; keeping
        // its world pose would leave it at the origin, away from the body.
        shell->GetTransform()->SetParent(visitor->GetTransform(), false);
        shell->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
        auto* collector = visitor->AddComponent<CollisionCollector>();
        if (registered) EcsFactory::RegisterInEcs(visitor, World());
        // The velocity comes last because registration would reset it to zero and the visitor
        // would never reach the zone.
        body->SetVelocity(velocity);
        return collector;
    }
};

}  // namespace

TEST_F(Collector, RBIsTheFirstBodyOnItsObjectOrChildrenElseAnAddedKinematicOne) {
    struct Case {
        const char* Name;
        bool OwnBody;
        bool ChildBody;
        bool Colliders;
    };
    // The last row has neither body nor collider, and RB still has to return a body rather than
    // null.
    const Case cases[] = {
        {"own body", true, false, true},
        {"a child's body", false, true, true},
        {"colliders only", false, false, true},
        {"nothing at all", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* object = GameObject::Create("Object");
        if (c.Colliders) object->AddComponent<BoxCollider>();
        Rigidbody* own = c.OwnBody ? object->AddComponent<Rigidbody>() : nullptr;
        GameObject* child = GameObject::Create("Child");
        child->GetTransform()->SetParent(object->GetTransform(), false);
        Rigidbody* childBody = c.ChildBody ? child->AddComponent<Rigidbody>() : nullptr;
        auto* collector = object->AddComponent<CollisionCollector>();

        // The collector is not registered here, so both the search and the added body have to work
        // without an entity. The candidate bodies already exist at this point, since the answer is
        // kept from then on.
        Rigidbody* rb = collector->RB();
        ASSERT_NE(rb, nullptr);
        if (own || childBody) {
            EXPECT_EQ(rb, own ? own : childBody);
            EXPECT_FALSE(rb->IsKinematic()) << "a body found is left as it is";
        } else {
            EXPECT_EQ(rb->GetGameObject(), object);
            EXPECT_TRUE(rb->IsKinematic());
        }
        // The count covers both outcomes: a body that was found gets no second one beside it, and
        // where none was found the added one is the single body.
        EXPECT_EQ(object->GetComponentsInChildren<Rigidbody>().size(), 1u);
        EXPECT_EQ(collector->RB(), rb);
        // Kept once found: a body added later on the object itself does not take over.
        if (childBody) {
            object->AddComponent<Rigidbody>();
            EXPECT_EQ(collector->RB(), childBody);
        }
        Remove(object);
    }
}

TEST_F(Collector, RegistrationGivesABodilessCollectorAKinematicBody) {
    GameObject* wall = Box("Wall", {0, 0, 0}, 0.0f);
    // Mass 0 makes Box leave out the Rigidbody, so a body seen after Collect can only come from
    // the registration.
    ASSERT_EQ(wall->GetComponent<Rigidbody>(), nullptr);
    Collect(wall);
    Rigidbody* body = wall->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Kinematic matters for a wall: a dynamic body would start to fall or be pushed away by
    // impacts, while this one holds its place.
    EXPECT_TRUE(body->IsKinematic());
    // The wall stays where it was, collider and all, now as part of the body.
    Frame(3);
    EXPECT_EQ(wall->GetTransform()->Position(), glm::vec3(0.0f));
    EXPECT_EQ(wall->GetComponent<BoxCollider>()->AttachedRigidbody(), body);
}

TEST_F(Collector, RegistrationBringsADynamicBodyToRest) {
    GameObject* crate = Box("Crate", {0, 0, 0}, 10.0f);
    crate->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    Frame(2);
    // Two frames at 4 m/s cover 4 * 2 / 64 = 0.125 m, which proves that the crate was really
    // moving before registration stops it.
    ASSERT_GT(crate->GetTransform()->Position().x, 0.1f);
    Collect(crate);
    EXPECT_EQ(crate->GetComponent<Rigidbody>()->Velocity(), glm::vec3(0.0f));
    const float x = crate->GetTransform()->Position().x;
    Frame(2);
    // Exact equality is possible because a body at zero velocity without gravity adds nothing to
    // its position.
    EXPECT_EQ(crate->GetTransform()->Position().x, x);
}

TEST_F(Collector, LastVelocityFollowsTheBodyEachFrameOnlyWhileRegistered) {
    CollisionCollector* registered = Collect(Box("Registered", {0, 0, 0}, 1.0f));
    // This collector has a body but no entity. The three boxes stand 5 m apart in z and move along
    // x and y, so no contact between them can disturb the velocities.
    auto* loose = Box("Loose", {0, 0, 5}, 1.0f)->AddComponent<CollisionCollector>();
    CollisionCollector* orphan = Collect(Box("Orphan", {0, 0, 10}, 1.0f));
    // Set after Collect, which has just zeroed the velocities of the two registered bodies.
    for (CollisionCollector* c : {registered, loose, orphan}) c->RB()->SetVelocity({3, 0, 0});
    Frame();
    EXPECT_EQ(registered->LastVelocity, glm::vec3(3, 0, 0));
    // The body of the loose collector does move at 3 m/s; the zero shows that nothing was
    // recorded, not that it stood still.
    EXPECT_EQ(loose->LastVelocity, glm::vec3(0.0f));
    EXPECT_EQ(orphan->LastVelocity, glm::vec3(3, 0, 0));

    // An entity deleted under its collector ends its recording, even once its id is reused.
    World().DelEntity(orphan->EcsEntity());
    // The new entity takes over the freed id, and the assertion below confirms that this id is
    // alive again. A collector that compared the id alone would take the stranger for its own
    // entity and go on recording.
    World().GetPool<Timer>().Add(World().NewEntity());
    ASSERT_TRUE(World().IsEntityAlive(orphan->EcsEntity()));
    for (CollisionCollector* c : {registered, loose, orphan}) c->RB()->SetVelocity({-2, 1, 0});
    Frame();
    EXPECT_EQ(registered->LastVelocity, glm::vec3(-2, 1, 0));
    EXPECT_EQ(loose->LastVelocity, glm::vec3(0.0f));
    // The value recorded before the deletion stays; it is neither cleared nor replaced by (-2, 1,
    // 0).
    EXPECT_EQ(orphan->LastVelocity, glm::vec3(3, 0, 0));
    EXPECT_FALSE(orphan->IsRegistered());
}

TEST_F(Collector, EnteringAndLeavingAZoneRaisesOneTriggerEventOnEachSide) {
    CollisionCollector* zone = Zone({0, 0, 0});
    CollisionCollector* visitor = Visitor({-2, 0, 0}, {4, 0, 0});
    const Collider* volume = zone->GetComponentInChildren<BoxCollider>();
    const Collider* shell = visitor->GetComponentInChildren<BoxCollider>();

    // The order of the two events is not fixed, so each is matched by its first side. If first
    // were neither collector, zoneFirst would be false and the comparison with visitor would fail.
    auto expectPair = [&](PhysicTriggerData::Mode mode) {
        const auto events = Events<PhysicTriggerData>();
        ASSERT_EQ(events.size(), 2u);
        for (const PhysicTriggerData& e : events) {
            EXPECT_EQ(e.mode, mode);
            const bool zoneFirst = e.first.Get() == zone;
            const CollisionCollector* other = zoneFirst ? visitor : zone;
            EXPECT_EQ(e.first.Get(), zoneFirst ? zone : visitor);
            EXPECT_EQ(e.other.Get(), other);
            // The collider is the other side's: the one that entered or left.
            EXPECT_EQ(e.triggerCollider.Get(), zoneFirst ? shell : volume);
            EXPECT_EQ(e.firstEntity.packedEntity, e.first->PackedEcsEntity());
            EXPECT_EQ(e.otherEntity.packedEntity, other->PackedEcsEntity());
            EXPECT_EQ(static_cast<int>(e.otherEntity), other->EcsEntity());
            EXPECT_TRUE(e.IsValid());
        }
        // Without this, two events from the same side would pass the loop above.
        EXPECT_NE(events[0].first, events[1].first);
    };
    // The shell's front starts at x = -1.75 and has 0.75 m to go to the zone's edge at -1. At 4 /
    // 64 = 0.0625 m a frame that takes about 12 frames, well under the limit of 60.
    int frames = 0;
    while (Events<PhysicTriggerData>().empty() && frames++ < 60) Frame();
    expectPair(PhysicTriggerData::Mode::Enter);
    // The Enter pair has to go, or the next checks would find it again and mistake it for new
    // events.
    ClearEvents();
    Frame(5);
    EXPECT_TRUE(Events<PhysicTriggerData>().empty()) << "staying inside raises nothing";

    // The visitor is clear once its centre passes x = 1.25, which is 3.25 m or about 52 frames
    // from its start, so some 35 frames remain here.
    frames = 0;
    while (Events<PhysicTriggerData>().empty() && frames++ < 60) Frame();
    expectPair(PhysicTriggerData::Mode::Exit);
}

TEST_F(Collector, NoEventWithoutARegisteredCollectorOnTheOtherSide) {
    struct Case {
        const char* Name;
        bool ZoneCollector;
        bool ZoneRegistered;
        bool VisitorRegistered;
        bool VisitorInAnotherWorld;
        size_t Events;
    };
    // With one side unregistered the registered side stays silent too, so the expected count falls
    // from 2 to 0 and not to 1.
    const Case cases[] = {
        {"both registered", true, true, true, false, 2},
        {"zone without a collector", false, false, true, false, 0},
        {"zone's collector not registered", true, false, true, false, 0},
        {"visitor's collector not registered", true, true, false, false, 0},
        {"visitor registered in another world", true, true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CollisionCollector* zone = Zone({0, 0, 0}, c.ZoneRegistered);
        // This takes away the component alone; the zone's object and its trigger volume stay in
        // the scene.
        if (!c.ZoneCollector) Object::DestroyImmediate(zone);
        CollisionCollector* visitor = Visitor({-2, 0, 0}, {4, 0, 0}, c.VisitorRegistered);
        std::shared_ptr<EcsWorld> elsewhere = EcsWorld::Create();
        if (c.VisitorInAnotherWorld) EcsFactory::RegisterInEcs(visitor->GetGameObject(), *elsewhere);
        size_t raised = 0;
        // Thirty frames at 4 m/s are 1.875 m, from x = -2 to -0.125: into the zone but not out of
        // it. The first row therefore counts one Enter pair; a run past 52 frames would add the
        // Exit pair.
        for (int i = 0; i < 30; ++i) {
            Frame();
            raised += Events<PhysicTriggerData>().size();
            ClearEvents();
        }
        EXPECT_EQ(raised, c.Events);
        EXPECT_EQ(elsewhere->GetPool<PhysicTriggerData>().Count(), 0u);
        Remove(visitor->GetGameObject());
        // Looked up by name because the zone pointer is dangling in the row that destroyed the
        // collector.
        Remove(GameObject::Find("Zone"));
        // The world goes after the visitor, since Remove deletes the visitor's entity from
        // whichever world it is registered in.
        elsewhere->Destroy();
    }
}

TEST_F(Collector, ANoticeAboutItsOwnObjectRaisesNothing) {
    // A child trigger of the collector's own object: the collector found above it is itself.
    CollisionCollector* zone = Zone({0, 0, 0});
    Collider* own = zone->GetComponentInChildren<BoxCollider>();
    // The notices are called by hand, so the result does not depend on whether physics would
    // report a trigger to its own body.
    zone->OnTriggerEnter(own);
    zone->OnTriggerExit(own);
    EXPECT_TRUE(Events<PhysicTriggerData>().empty());
    // The same call about a registered other does raise one, so the call itself is sound.
    CollisionCollector* visitor = Visitor({20, 0, 0}, glm::vec3(0.0f));
    zone->OnTriggerEnter(visitor->GetComponentInChildren<BoxCollider>());
    // One event, not two: the visitor stands 20 m away, so physics notifies nobody, and the direct
    // call speaks for the zone's side alone.
    EXPECT_EQ(Events<PhysicTriggerData>().size(), 1u);
}

TEST_F(Collector, ACollisionEventCarriesTheVelocitiesOfTheFrameBeforeAndTheFirstContact) {
    // The gap between the facing sides, x = -1 and x = -0.5, is 0.5 m. At 12 / 64 = 0.1875 m a
    // frame the crate closes it in the third step.
    CollisionCollector* crate = Hurtable("Crate", {-1.5f, 0, 0}, 10.0f, {12, 0, 0});
    CollisionCollector* unit = Hurtable("Unit", {0, 0, 0}, 50.0f);
    int frames = 0;
    while (Events<PhysicCollisionData>().empty() && frames++ < 30) Frame();
    const auto events = Events<PhysicCollisionData>();
    ASSERT_EQ(events.size(), 2u);
    // By now the impact has been resolved: the bodies move otherwise than the events say.
    EXPECT_LT(crate->RB()->Velocity().x, 12.0f);
    for (const PhysicCollisionData& e : events) {
        const bool crateFirst = e.first.Get() == crate;
        CollisionCollector* first = crateFirst ? crate : unit;
        CollisionCollector* other = crateFirst ? unit : crate;
        EXPECT_EQ(e.other.Get(), other);
        // Velocities read from the bodies at the time of the notice would already hold the result
        // of the impact, so the event has to carry the ones recorded a frame earlier.
        EXPECT_EQ(e.firstVel, crateFirst ? glm::vec3(12, 0, 0) : glm::vec3(0.0f));
        EXPECT_EQ(e.otherVel, crateFirst ? glm::vec3(0.0f) : glm::vec3(12, 0, 0));
        EXPECT_EQ(e.firstEntity.packedEntity, first->PackedEcsEntity());
        EXPECT_EQ(e.otherEntity.packedEntity, other->PackedEcsEntity());
        // Seen from the notified side: the normal points toward it, its own collider first.
        EXPECT_NEAR(e.contactPoint.Normal.x, crateFirst ? -1.0f : 1.0f, 1e-3f);
        // The unit's near face lies at x = -0.5; the tolerance leaves room for the depth the crate
        // sinks in during the step.
        EXPECT_NEAR(e.contactPoint.Point.x, -0.5f, 0.1f);
        EXPECT_EQ(e.contactPoint.ThisCollider.Get(), first->GetComponent<BoxCollider>());
        EXPECT_EQ(e.contactPoint.OtherCollider.Get(), other->GetComponent<BoxCollider>());
        EXPECT_TRUE(e.IsValid());
    }
}

TEST_F(Collector, ARestingContactRaisesOneEventOnEachSide) {
    // The floor's top is at y = -0.5 and the crate's underside starts at -0.3, so the crate drops
    // 0.2 m and rests with its centre at y = 0.
    Collect(Box("Floor", {0, -1, 0}, 0.0f, false, {10, 1, 10}));
    CollisionCollector* crate = Collect(Box("Crate", {0, 0.2f, 0}, 10.0f));
    crate->RB()->SetUseGravity(true);
    std::vector<int> framesWithEvents;
    size_t events = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        Frame();
        const size_t now = Events<PhysicCollisionData>().size();
        if (now) framesWithEvents.push_back(frame);
        events += now;
        ClearEvents();
    }
    // Events are cleared after each frame, so the sum would grow with every further notice while
    // the crate lies there. Two events in a single frame mean one notice for each side.
    EXPECT_EQ(events, 2u);
    EXPECT_EQ(framesWithEvents.size(), 1u);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.0f, 0.02f) << "it came to rest on the floor";
}

TEST_F(Collector, TheSceneDumpShowsTheCollectorAndTheEventsFields) {
    InstallSceneDumpWorld();
    Facade::SharedData = Shared;
    CollisionCollector* zone = Zone({0, 0, 0});
    // From a front at x = -1.35 the visitor enters the zone after 0.35 m, in about 6 frames, and
    // meets the unit's face at x = 1.5 after 2.85 m, in about 46. The limit of 90 covers both.
    CollisionCollector* visitor = Visitor({-1.6f, 0, 0}, {4, 0, 0});
    Hurtable("Unit", {2.0f, 0, 0}, 50.0f);
    // The events stay: the visitor enters the zone, then strikes the unit beyond it.
    int frames = 0;
    while (Events<PhysicCollisionData>().empty() && frames++ < 90) Frame();
    ASSERT_FALSE(Events<PhysicTriggerData>().empty());
    ASSERT_FALSE(Events<PhysicCollisionData>().empty());
    const nlohmann::json dump = nlohmann::json::parse(SceneDumpText());
    SetSceneDumpWorldProvider(nullptr);

    // The dump keeps component names and their fields in two parallel arrays, so the index of the
    // name selects the fields. A missing component gives a null value, which callers tell apart
    // with is_object.
    auto fieldsOf = [](const nlohmann::json& entry, const std::string& type) {
        const auto& names = entry.at("components");
        const auto it = std::find(names.begin(), names.end(), type);
        return it == names.end() ? nlohmann::json() : entry.at("fields").at(size_t(it - names.begin()));
    };
    nlohmann::json visitorFields;
    for (const auto& o : dump.at("objects"))
        if (o.at("path") == "Visitor") visitorFields = fieldsOf(o, "CollisionCollector");
    ASSERT_TRUE(visitorFields.is_object());
    EXPECT_EQ(visitorFields.at("_rb"), nlohmann::json({{"$obj", "Visitor"}, {"$comp", "Rigidbody"}}));
    // The live component is the reference, because the strike may already have changed the
    // velocity from the 4 m/s it was given.
    const glm::vec3 v = visitor->LastVelocity;
    EXPECT_EQ(visitorFields.at("LastVelocity").at("x").get<float>(), v.x);
    EXPECT_EQ(visitorFields.at("LastVelocity").at("y").get<float>(), v.y);

    // The checks in the loop run only for entities that match, so without these flags a dump
    // lacking the events would pass.
    bool sawTrigger = false, sawCollision = false;
    for (const auto& e : dump.at("entities")) {
        const nlohmann::json trigger = fieldsOf(e, "PhysicTriggerData");
        // The visitor's own event has the visitor as first and is passed over. In the zone's event
        // the collider is that of the other side, hence the Shell below the Visitor.
        if (trigger.is_object() && trigger.at("first").at("$obj") == "Zone") {
            sawTrigger = true;
            EXPECT_EQ(trigger.at("mode"), "Enter");
            EXPECT_EQ(trigger.at("triggerCollider"),
                      nlohmann::json({{"$obj", "Visitor/Shell"}, {"$comp", "BoxCollider"}}));
            EXPECT_EQ(trigger.at("firstEntity").at("packedEntity").at("id"), zone->EcsEntity());
        }
        const nlohmann::json collision = fieldsOf(e, "PhysicCollisionData");
        if (collision.is_object()) {
            sawCollision = true;
            const nlohmann::json& contact = collision.at("contactPoint");
            for (const char* field : {"Point", "Normal", "Separation", "ThisCollider", "OtherCollider"})
                EXPECT_TRUE(contact.contains(field)) << field;
            EXPECT_TRUE(contact.at("ThisCollider").is_object());
        }
    }
    EXPECT_TRUE(sawTrigger);
    EXPECT_TRUE(sawCollision);
}
