/*
 * Records the contact callbacks of a running world and checks who is told what, how often and in
 * what order. Log attaches a ContactLog to an object; it writes lines such as
 * b.CollisionEnter:Ground into the shared trace T, keeps the Collision data, and can run an action
 * from inside a callback. Tests place overlapping or falling bodies, step a few frames and count
 * the lines. T and the world last for the whole test, so cases run in a loop destroy their objects
 * and clear T before the next pass.
 */
#include "PhysicsTestSupport.h"

#include <algorithm>

using namespace engine;
using namespace engine::test;

namespace {

class PhysicsEvents : public PhysicsTest {};

}  // namespace

TEST_F(PhysicsEvents, ABoxLandingRaisesOneEnterOnEachSideWithItsIncomingVelocity) {
    GameObject* ground = Ground();
    Rigidbody* box = Box("Box", {0.0f, 3.0f, 0.0f}, 2.0f);
    Log(ground, "g");
    ContactLog* boxLog = Log(box, "b");
    glm::vec3 lastVelocity(0.0f);
    const int frames = FramesUntil([&] {
        // The speed is noted only while no contact has come in, so at the end it holds the one
        // from the frame before the impact, which is what the event should report.
        if (boxLog->Enters.empty()) lastVelocity = box->Velocity();
        return !boxLog->Enters.empty();
    });
    ASSERT_GT(frames, 0);
    EXPECT_EQ(Count("b.CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("g.CollisionEnter:Box"), 1);
    const Collision& c = boxLog->Enters[0];
    // Velocities are those of the previous step, before the impact was resolved.
    EXPECT_NEAR(c.ThisVelocity.y, lastVelocity.y, 1e-5f);
    EXPECT_LT(c.ThisVelocity.y, -5.0f);
    EXPECT_EQ(c.OtherVelocity, glm::vec3(0.0f));
    EXPECT_EQ(c.RelativeVelocity, c.OtherVelocity - c.ThisVelocity);
    ASSERT_GE(c.ContactCount(), 1);
    // The normal points toward the receiver: up for the box, down for the ground.
    EXPECT_NEAR(c.GetContact(0).Normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(c.GetContact(0).Point.y, 0.0f, 0.1f);
    EXPECT_EQ(c.GetContact(0).ThisCollider.Get(), box->GetGameObject()->GetComponent<BoxCollider>());
    EXPECT_EQ(c.GetContact(0).OtherCollider.Get(), ground->GetComponent<BoxCollider>());
    EXPECT_EQ(c.GetCollider(), ground->GetComponent<BoxCollider>());
    // The ground has a collider but no body, so the box is given null here, while the ground's own
    // event names the box.
    EXPECT_EQ(c.GetRigidbody(), nullptr);
    const Collision& g = ground->GetComponent<ContactLog>()->Enters.at(0);
    EXPECT_NEAR(g.GetContact(0).Normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(g.GetRigidbody(), box);

    // Resting: no more enters, no exit.
    Frame(60);
    EXPECT_EQ(Count("b.CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("b.CollisionExit:Ground"), 0);
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.02f);

    // Lifted away: one exit on each side.
    box->GetTransform()->SetPosition({0.0f, 5.0f, 0.0f});
    // Moving the transform far away is seen in the next step as the pair having parted, unlike a
    // collider that is switched off.
    Frame();
    EXPECT_EQ(Count("b.CollisionExit:Ground"), 1);
    EXPECT_EQ(Count("g.CollisionExit:Box"), 1);
    // An exit has nothing left to touch with, so code handling one must not read its first
    // contact.
    EXPECT_TRUE(boxLog->Exits.at(0).Contacts.empty());
}

TEST_F(PhysicsEvents, NoCollisionEventsBetweenStaticsOrBetweenKinematics) {
    StaticBox("S1", {0, 0, 0});
    StaticBox("S2", {0.5f, 0, 0});
    Rigidbody* k1 = Box("K1", {10, 0, 0}, 1.0f, true);
    Rigidbody* k2 = Box("K2", {10.5f, 0, 0}, 1.0f, true);
    Rigidbody* k3 = Box("K3", {0.2f, 0.2f, 0}, 1.0f, true);  // kinematic in a static
    Log(GameObject::Find("S1"), "s1");
    Log(k1, "k1");
    Log(k2, "k2");
    Log(k3, "k3");
    Frame(5);
    EXPECT_TRUE(T.empty()) << T.front();
    // A dynamic body among them does raise events.
    Rigidbody* d = Box("D", {10.2f, 0.0f, 0.0f});
    d->SetUseGravity(false);
    Log(d, "d");
    Frame();
    // D spans 9.7 to 10.7 and so overlaps both; one dynamic side is enough for the pair to raise
    // events.
    EXPECT_EQ(Count("d.CollisionEnter:K1"), 1);
    EXPECT_EQ(Count("d.CollisionEnter:K2"), 1);
    EXPECT_EQ(Count("k1.CollisionEnter:D"), 1);
}

TEST_F(PhysicsEvents, TriggerEventsPerColliderPairGoToTheColliderAndItsBody) {
    // A zone: a static trigger. A body with a solid collider on its root and a trigger sensor on
    // a child.
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, glm::vec3(2.0f));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Log(zone, "zone");
    Rigidbody* body = Box("Body", {0, 10, 0}, 1.0f, true);
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->GetTransform()->SetParent(body->GetTransform(), false);
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetIsTrigger(true);
    Log(body, "body");
    Log(sensor, "sensor");
    Frame();
    EXPECT_TRUE(T.empty());

    body->MovePosition({0, 0, 0});
    Frame();
    // Body's solid in the zone: zone and body hear it. Sensor in the zone: the sensor and its
    // body hear it, and the zone too (with the sensor as the other collider).
    EXPECT_EQ(Count("zone.TriggerEnter:Body"), 1);
    EXPECT_EQ(Count("zone.TriggerEnter:Sensor"), 1);
    // Once for its own solid collider and once for the sensor.
    EXPECT_EQ(Count("body.TriggerEnter:Zone"), 2);
    EXPECT_EQ(Count("sensor.TriggerEnter:Zone"), 1);
    Frame(3);
    EXPECT_EQ(Count("zone.TriggerEnter:Body"), 1);

    // Cleared so that the exits are counted alone; they must mirror the enters pair by pair.
    T.clear();
    body->MovePosition({0, 10, 0});
    Frame();
    EXPECT_EQ(Count("zone.TriggerExit:Body"), 1);
    EXPECT_EQ(Count("zone.TriggerExit:Sensor"), 1);
    EXPECT_EQ(Count("body.TriggerExit:Zone"), 2);
    EXPECT_EQ(Count("sensor.TriggerExit:Zone"), 1);
}

TEST_F(PhysicsEvents, TriggersNeedABodyOnOneSide) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, glm::vec3(2.0f));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // The wall overlaps the zone, but neither has a body, so the pair stays silent.
    StaticBox("Wall", {0.5f, 0, 0});
    Log(zone, "zone");
    Frame(2);
    EXPECT_TRUE(T.empty());
    Box("Kin", {-0.5f, 0, 0}, 1.0f, true);
    Frame();
    // Comparing the whole trace also rules out a late event from the wall.
    EXPECT_TRUE((T == Trace{"zone.TriggerEnter:Kin"}));
}

TEST_F(PhysicsEvents, ASleepingPairRaisesNoFalseExit) {
    Ground();
    Rigidbody* box = Box("Box", {0, 0.6f, 0});
    Log(box, "b");
    ASSERT_GT(FramesUntil([&] { return box->IsSleeping(); }, 900), 0);
    // A sleeping body may no longer produce contacts each step; the missing reports must not be
    // taken for a parting.
    Frame(120);
    EXPECT_TRUE(box->IsSleeping());
    EXPECT_EQ(Count("b.CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("b.CollisionExit:Ground"), 0);
    // Woken, still touching: no new enter either.
    box->WakeUp();
    Frame(3);
    EXPECT_EQ(Count("b.CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("b.CollisionExit:Ground"), 0);
}

TEST_F(PhysicsEvents, DisablingOrDestroyingAColliderRaisesNoExit) {
    struct Case {
        const char* Name;
        // Each action ends the contact by taking one side out of the world, not by moving the two
        // apart.
        std::function<void(GameObject* ground, Rigidbody* box)> End;
    };
    const Case cases[] = {
        {"ground collider disabled",
         [](GameObject* g, Rigidbody*) { g->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"ground destroyed", [](GameObject* g, Rigidbody*) { Object::DestroyImmediate(g); }},
        {"box collider disabled",
         [](GameObject*, Rigidbody* b) {
             b->GetGameObject()->GetComponent<BoxCollider>()->SetEnabled(false);
         }},
        {"box collider destroyed",
         [](GameObject*, Rigidbody* b) {
             Object::DestroyImmediate(b->GetGameObject()->GetComponent<BoxCollider>());
         }},
        {"body disabled", [](GameObject*, Rigidbody* b) { b->SetEnabled(false); }},
        {"box object deactivated", [](GameObject*, Rigidbody* b) { b->GetGameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* ground = Ground();
        Rigidbody* box = Box("Box", {0, 0.5f, 0});
        GameObject* zone = StaticBox("Zone", {0, 0.5f, 0}, glm::vec3(3.0f));
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        Log(ground, "g");
        Log(box, "b");
        Frame(2);
        // Both pairs must be live first, or a trace without exits would prove nothing.
        ASSERT_EQ(Count("b.CollisionEnter:Ground"), 1);
        ASSERT_EQ(Count("b.TriggerEnter:Zone"), 1);
        c.End(ground, box);
        Frame(3);
        for (const std::string& e : T) EXPECT_EQ(e.find("Exit"), std::string::npos) << e;
        Object::DestroyImmediate(zone);
        // Some actions have destroyed or deactivated these objects already, so the ground is
        // looked up by name first. A box that is deactivated is not found that way and is reached
        // through its body.
        if (GameObject::Find("Ground")) Object::DestroyImmediate(GameObject::Find("Ground"));
        if (GameObject* b = GameObject::Find("Box"))
            Object::DestroyImmediate(b);
        else
            Object::DestroyImmediate(box->GetGameObject());
        Frame();
        T.clear();
    }
}

TEST_F(PhysicsEvents, DestroyingObjectsDuringDeliveryIsSafe) {
    // Two boxes land in one step; the first receiver destroys everything involved.
    GameObject* ground = Ground();
    // They start 0.02 above the floor and inside the zone, so trigger and collision events are
    // both due within the three frames.
    Rigidbody* a = Box("A", {-2, 0.52f, 0});
    Rigidbody* b = Box("B", {2, 0.52f, 0});
    GameObject* zone = StaticBox("Zone", {0, 0.5f, 0}, glm::vec3(10.0f, 3.0f, 3.0f));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // These references turn null once their object is destroyed, which lets wipe check each before
    // touching it.
    ObjRef<GameObject> ra(a->GetGameObject()), rb(b->GetGameObject()), rg(ground), rz(zone);
    bool done = false;
    // The receiver destroys itself too, in the middle of its own callback. The done flag keeps a
    // further callback from starting over.
    auto wipe = [&](ContactLog&) {
        if (done) return;
        done = true;
        for (ObjRef<GameObject>* r : {&ra, &rb, &rg, &rz})
            if (GameObject* o = r->Get()) Object::DestroyImmediate(o);
    };
    for (GameObject* o : {a->GetGameObject(), b->GetGameObject(), ground, zone})
        Log(o, o->Name())->OnAnyDo = wipe;
    Frame(3);
    EXPECT_TRUE(done);
    // One entry only: the events still waiting for destroyed objects have to be dropped, including
    // the other half of the same pair.
    EXPECT_EQ(T.size(), 1u);
    EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0u);
}

// A fast continuous body keeps predictive contacts with what is ahead of it; destroying either
// side at the impact leaves the next steps safe (the sanitizer run catches a contact that outlives
// its object) and the survivor free to move on.
TEST_F(PhysicsEvents, DestroyingAContinuousBodyOrWhatItHitsAtTheImpactIsSafe) {
    struct Case {
        const char* Name;
        bool DestroyShot;
    };
    const Case cases[] = {{"the shot", true}, {"the wall", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* wall = StaticBox("Wall", {0, 0, 6}, {4, 4, 0.2f});
        GameObject* shot = GameObject::Create("Shot");
        shot->AddComponent<SphereCollider>()->SetRadius(0.05f);
        Rigidbody* body = shot->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        // At 60 m/s the shot moves 0.94 a step and meets the wall's face at z = 5.9 in the
        // seventh, well within the ten frames below.
        body->SetVelocity({0, 0, 60});
        // Declared inside the pass and captured by reference, so it has to outlive the shot's log;
        // the survivor is destroyed before the pass ends.
        ObjRef<GameObject> victim(c.DestroyShot ? shot : wall);
        Log(shot, "s")->OnAnyDo = [&](ContactLog&) {
            if (GameObject* o = victim.Get()) Object::DestroyImmediate(o);
        };
        Frame(10);
        EXPECT_EQ(Count("s.CollisionEnter:Wall"), 1);
        EXPECT_FALSE(victim.Get());
        // Steps after the destruction, where a contact kept for the gone object would be used.
        Frame(5);
        if (GameObject* left = GameObject::Find(c.DestroyShot ? "Wall" : "Shot"))
            Object::DestroyImmediate(left);
        Frame();
        EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 0u);
        T.clear();
    }
}

TEST_F(PhysicsEvents, OneEnterPerBodyPairForACompoundBody) {
    Ground();
    GameObject* root = GameObject::Create("Cart");
    root->GetTransform()->SetPosition({0, 1.0f, 0});
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = GameObject::Create("Part");
        wheel->GetTransform()->SetParent(root->GetTransform(), false);
        wheel->GetTransform()->SetLocalPosition({x, 0, 0});
        wheel->AddComponent<BoxCollider>();
    }
    // The body is added after its parts are in place, and has to take in the colliders of its
    // children; their weights balance at x = 0.
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    Log(root, "cart");
    Frame(90);
    // Both parts land, yet the enter is raised for the pair of bodies and not for each pair of
    // colliders, unlike triggers.
    EXPECT_EQ(Count("cart.CollisionEnter:Ground"), 1);
    EXPECT_NEAR(rb->GetTransform()->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->GetTransform()->Position().x, 0.0f, 0.01f);
    // The two parts of one body never collide with each other.
    EXPECT_EQ(Count("cart.CollisionEnter:Cart"), 0);
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsEvents, CallbacksComeAfterTheFixedUpdateOfTheStepThatFoundThem) {
    Ground();
    Rigidbody* box = Box("Box", {0, 0.5f, 0});
    Recorder* r = Rec(box->GetGameObject(), "r");
    Log(box, "b");
    Loop->PostPhysics.Add([this] { T.push_back("postPhysics"); });
    Frame();
    // Gives the position of the first such entry, or the size of the trace when there is none. A
    // missing event would thus sort last and satisfy the first comparison, which is why its
    // presence is asserted before.
    auto at = [&](const std::string& e) { return std::find(T.begin(), T.end(), e) - T.begin(); };
    ASSERT_LT(at("b.CollisionEnter:Ground"), static_cast<long>(T.size()));
    EXPECT_LT(at("r.FixedUpdate"), at("b.CollisionEnter:Ground"));
    EXPECT_LT(at("b.CollisionEnter:Ground"), at("postPhysics"));
    EXPECT_LT(at("postPhysics"), at("r.Update"));
    (void)r;
}

TEST_F(PhysicsEvents, AColliderSwitchedBackOnInsideTriggersEntersEachOfThemAgain) {
    // A character gets into a vehicle inside its zone (its collider goes off, no exit is raised)
    // and out again: the next step must tell it, and each zone it stands in, that it is inside.
    struct Case {
        const char* Name;
        int Zones;
    };
    const Case cases[] = {{"one zone", 1}, {"two overlapping zones", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Rigidbody* body = Box("Body", {0, 0, 0}, 1.0f, true);
        std::vector<GameObject*> zones;
        for (int i = 0; i < c.Zones; ++i) {
            // The zones are 3 wide and 0.5 apart, so the body at the origin lies in each of them.
            GameObject* zone = StaticBox("Zone" + std::to_string(i), {0.5f * i, 0, 0}, glm::vec3(3.0f));
            zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
            Log(zone, "zone" + std::to_string(i));
            zones.push_back(zone);
        }
        Log(body, "body");
        Frame();
        ASSERT_EQ(Count("body.TriggerEnter:Zone0"), 1);
        auto* box = body->GetGameObject()->GetComponent<BoxCollider>();
        // Switching off must forget the pair without an exit; if it were remembered, the collider
        // coming back would look as though it had never left and no second enter would come.
        box->SetEnabled(false);
        Frame(3);
        box->SetEnabled(true);
        Frame();
        for (int i = 0; i < c.Zones; ++i) {
            const std::string zone = "Zone" + std::to_string(i);
            EXPECT_EQ(Count("body.TriggerEnter:" + zone), 2) << zone;
            EXPECT_EQ(Count("zone" + std::to_string(i) + ".TriggerEnter:Body"), 2) << zone;
            EXPECT_EQ(Count("body.TriggerExit:" + zone), 0) << zone;
        }
        for (GameObject* zone : zones) Object::DestroyImmediate(zone);
        Object::DestroyImmediate(body->GetGameObject());
        Frame();
        T.clear();
    }
}
