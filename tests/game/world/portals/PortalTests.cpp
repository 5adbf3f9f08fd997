// Portals on a small world at 1/64 s frames with a headless renderer: two linked portals (a trigger
// box under the portal's collector, a quad surface, a look camera as a child), Portalable bodies,
// and the teleport and camera systems run after each frame.
#include "../../characters/collisions/CollisionTestSupport.h"
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Math.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/world/portals/Portal.h"
#include "game/world/portals/PortalSystems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Checks each axis on its own with an absolute tolerance. The checks do not stop the test, so one
// failure still reports all three axes, labelled by letter.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Fixture for two ways of driving portals. Most teleport tests write trigger events by hand with
// Raise and process them with RunSystems, so no physics time passes between cause and result. The
// others call Frame first, which starts the portals, renders and lets physics raise its own
// events. Tests build portals with MakePortal, then join them with Link before the first Frame,
// because a portal looks for its partner when it starts.
class Portals : public CollisionTest {
protected:
    void SetUp() override {
        // The base goes first because the code below uses its file helper, Loop and Systems.
        CollisionTest::SetUp();
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"}})");
        Write("Maps.json", R"({"$type": "MapsConfig", "Maps": [{"$asset": "Toys"}]})");
        Write("Toys.json", R"({"$type": "MapConfig", "SceneName": "Main", "Title": "Toys"})");
        // The cache and the assets manager are reset once the three JSON files are written, so
        // that settings left by an earlier test are not used in their place. The analytics test
        // depends on the map name "Toys" found here.
        Content::ClearCache();
        AssetsManager::Reset();
        Screen::SetResolution(320, 180, false);
        auto backend = std::make_unique<HeadlessRenderBackend>();
        // The raw pointer has to be taken before the move on the next line empties `backend`. From
        // then on the renderer owns the object, and Headless is only valid until Renderer is
        // reset.
        Headless = backend.get();
        Renderer = std::make_unique<SceneRenderer>(std::move(backend), Loop.get());
        LocalAnalytics::Clear();
        Systems->Add<PortalTeleportSystem>();
        Systems->Add<PortalCameraControlSystem>();
        Systems->Init();
    }
    void TearDown() override {
        LocalAnalytics::Clear();
        QualitySettings::Reset();
        // The renderer was given a plain pointer to the base's Loop, so it is destroyed before the
        // base tears down.
        Renderer.reset();
        CollisionTest::TearDown();
        Screen::Reset();
    }

    // A portal at `position` turned `yaw` degrees about up: a 2 × 2 × 0.5 m trigger box under its
    // collector, a quad surface "Plane" and a look camera "Look" as children.
    Portal* MakePortal(const std::string& name, glm::vec3 position, float yaw) {
        GameObject* root = GameObject::Create(name);
        root->GetTransform()->SetPosition(position);
        root->GetTransform()->SetEulerAngles({0, yaw, 0});
        auto* box = root->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 0.5f});
        box->SetIsTrigger(true);
        GameObject* plane = GameObject::Create(name + "Plane");
        plane->GetTransform()->SetParent(root->GetTransform(), false);
        plane->AddComponent<MeshFilter>()->Primitive = PrimitiveType::Quad;
        MaterialSettings surface;
        surface.Unlit = true;
        surface.PortalSurface = true;
        auto* renderer = plane->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(Material::Shared(surface));
        // The name matters: RendersOf recognises a portal's render passes by this object's name,
        // so portals alive at the same time need different names.
        GameObject* look = GameObject::Create(name + "Look");
        look->GetTransform()->SetParent(root->GetTransform(), false);
        Portal* portal = root->AddComponent<Portal>();
        portal->plane = renderer;
        portal->lookCamera = look->AddComponent<Camera>();
        // The title is what analytics reports as the portal's id, so a portal made as "Gate" is
        // expected there as "Gate".
        portal->_title = name;
        // Gives the root its collector after the trigger box is in place; CollectorOf later finds
        // it on this same object.
        Collect(root);
        return portal;
    }
    void Link(Portal* a, Portal* b) {
        // Sets both directions, since each portal keeps its own reference to its partner. A portal
        // that never passes through here has no partner, which some tests rely on.
        a->linkedPortal = b;
        b->linkedPortal = a;
    }
    // A floating Portalable 1 m box with a collector, moving at `velocity`.
    CollisionCollector* Traveller(const std::string& name, glm::vec3 at, glm::vec3 velocity = glm::vec3(0.0f)) {
        GameObject* object = Box(name, at, 1.0f);
        object->AddComponent<Portalable>();
        CollisionCollector* collector = Collect(object);
        collector->RB()->SetVelocity(velocity);
        return collector;
    }
    // A trigger event as a collector raises it: `first` was told about a collider of `other`.
    void Raise(PhysicTriggerData::Mode mode, CollisionCollector* first, CollisionCollector* other) {
        // The event is an entity of its own and stays in the world until ClearEvents. It tells one
        // side only: a call with the arguments swapped is a different event, seen from the other
        // body.
        PhysicTriggerData& data = World().GetPool<PhysicTriggerData>().Add(World().NewEntity());
        data.mode = mode;
        data.first = first;
        data.other = other;
        data.triggerCollider = other->GetComponent<Collider>();
        // The two bodies are given as entity references as well as pointers, so a system can use
        // either form.
        data.firstEntity.Set(World(), first->EcsEntity());
        data.otherEntity.Set(World(), other->EcsEntity());
    }
    void RunSystems() {
        // Runs the systems without a Frame, so a moving body stays exactly where the teleport put
        // it. The events are cleared afterwards, or the next run would handle the same entry
        // again.
        Systems->Run();
        ClearEvents();
    }
    static CollisionCollector* CollectorOf(Portal* portal) { return portal->GetComponent<CollisionCollector>(); }
    static int Count(const Portal* portal, const GameObject* body) {
        int n = 0;
        // ObjectsInside can hold a body several times, once for each Enter not yet matched by an
        // Exit. A crate with two colliders inside therefore counts 2, and 1 after one of them
        // leaves.
        for (const auto& o : portal->ObjectsInside) n += o.Get() == body ? 1 : 0;
        return n;
    }
    // Renders of the look camera of `portal` in the frame just run.
    int RendersOf(const Portal* portal) {
        // Looks only at on-demand passes, which pile up over frames. Call ClearOnDemandPasses
        // before the frame to be counted.
        int n = 0;
        for (const CameraPass& pass : Headless->OnDemandPasses())
            n += pass.CameraName == portal->lookCamera->GetGameObject()->Name() ? 1 : 0;
        return n;
    }

    // Not owned: points into the backend held by Renderer.
    HeadlessRenderBackend* Headless = nullptr;
    std::unique_ptr<SceneRenderer> Renderer;
};

TEST_F(Portals, ABodyComesOutAtThePartnerInTheSamePoseTurnedWithItAndKeepsItsWorldVelocity) {
    struct Case {
        float speedMod;
        glm::vec3 velocityAfter;
    };
    // Two speed factors on the exit portal, with 5 m/s going in: factor 1 gives 5 and factor 2
    // gives 10. The direction stays +Z although the exit is turned by 180 degrees, where a turned
    // velocity would point to -Z.
    for (const Case& c : {Case{1.0f, {0, 0, 5}}, Case{2.0f, {0, 0, 10}}}) {
        SCOPED_TRACE(c.speedMod);
        Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
        Portal* b = MakePortal("B", {100, 0, 0}, 180.0f);
        Link(a, b);
        b->portalSpeedMod = c.speedMod;
        a->portalSpeedMod = 3.0f;  // the entered portal's factor plays no part
        CollisionCollector* body = Traveller("Crate", {0, 1, 2}, {0, 0, 5});
        body->GetTransform()->SetEulerAngles({0, 30, 0});
        Raise(PhysicTriggerData::Mode::Enter, body, CollectorOf(a));
        RunSystems();
        // From A the crate is at (0, 1, 2). Turned by B's 180 degrees that is (0, 1, -2), and
        // adding B's position gives (100, 1, -2). The heading turns the same way, 30 + 180 = 210
        // degrees.
        ExpectNear(body->GetTransform()->Position(), {100, 1, -2});
        // The rigidbody is checked apart from the transform, because both hold a position and both
        // have to move.
        ExpectNear(body->RB()->Position(), {100, 1, -2});
        ExpectNear(body->GetTransform()->Forward(), Quat::Euler({0, 210, 0}) * Vec3::Forward());
        ExpectNear(body->RB()->Velocity(), c.velocityAfter);
        EXPECT_EQ(body->GetTransform()->Parent(), nullptr);  // back under its own parent
        EXPECT_EQ(b->LastTeleported.Get(), body->GetGameObject());
        // The entry stays on A's list after the teleport, as only an Exit event takes it off.
        EXPECT_EQ(Count(a, body->GetGameObject()), 1);
        // Both cases run in one test, so the first pair of portals and its crate have to go before
        // the next are built at the same places.
        for (GameObject* o : {a->GetGameObject(), b->GetGameObject(), body->GetGameObject()}) Remove(o);
    }
}

TEST_F(Portals, ABodyUnderAParentKeepsThatParent) {
    Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
    Portal* b = MakePortal("B", {0, 0, 50}, 90.0f);
    Link(a, b);
    GameObject* holder = GameObject::Create("Holder");
    // The holder stands away from the origin so that mixing up local and world positions would
    // show: the expected world point (1, 0, 50) is (-2, 0, 50) as seen from the holder.
    holder->GetTransform()->SetPosition({3, 0, 0});
    CollisionCollector* body = Traveller("Crate", {0, 0, 1});
    // With true the crate keeps its world position (0, 0, 1), which is the point the teleport
    // starts from.
    body->GetTransform()->SetParent(holder->GetTransform(), true);
    Raise(PhysicTriggerData::Mode::Enter, body, CollectorOf(a));
    RunSystems();
    EXPECT_EQ(body->GetTransform()->Parent(), holder->GetTransform());
    // 1 m in front of A is 1 m in front of B, whose front is world +X.
    ExpectNear(body->GetTransform()->Position(), {1, 0, 50});
}

TEST_F(Portals, OneEntryTeleportsOnceAndTheArrivalIsOnlyRecordedUntilTheBodyLeaves) {
    Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
    Portal* b = MakePortal("B", {100, 0, 0}, 180.0f);
    Link(a, b);
    CollisionCollector* body = Traveller("Crate", {0, 0, 0.5f});
    GameObject* object = body->GetGameObject();
    CollisionCollector* portalA = CollectorOf(a);
    CollisionCollector* portalB = CollectorOf(b);

    // Two colliders touch A in one step: one teleport, two entries.
    Raise(PhysicTriggerData::Mode::Enter, body, portalA);
    Raise(PhysicTriggerData::Mode::Enter, body, portalA);
    RunSystems();
    // A crate 0.5 m in front of A comes out 0.5 m in front of B, and B's front is world -Z. A
    // second teleport for the second event would have moved it again.
    ExpectNear(body->GetTransform()->Position(), {100, 0, -0.5f});
    EXPECT_EQ(Count(a, object), 2);

    // It arrives in B's volume with both colliders: recorded twice, not sent back.
    Raise(PhysicTriggerData::Mode::Exit, body, portalA);
    Raise(PhysicTriggerData::Mode::Enter, body, portalB);
    Raise(PhysicTriggerData::Mode::Enter, body, portalB);
    RunSystems();
    ExpectNear(body->GetTransform()->Position(), {100, 0, -0.5f});
    // The arrival uses up the mark that B kept for the crate. From here on it is the entries in
    // ObjectsInside that keep a further Enter from sending it back.
    EXPECT_EQ(b->LastTeleported.Get(), nullptr);
    EXPECT_EQ(Count(b, object), 2);
    EXPECT_EQ(Count(a, object), 1);

    // One collider leaves B and comes back at once: it still counts as inside and stays.
    Raise(PhysicTriggerData::Mode::Exit, body, portalB);
    RunSystems();
    EXPECT_EQ(Count(b, object), 1);
    Raise(PhysicTriggerData::Mode::Enter, body, portalB);
    RunSystems();
    ExpectNear(body->GetTransform()->Position(), {100, 0, -0.5f});
    EXPECT_EQ(Count(b, object), 2);

    // Once both have left, entering B again carries it back through A.
    Raise(PhysicTriggerData::Mode::Exit, body, portalB);
    Raise(PhysicTriggerData::Mode::Exit, body, portalB);
    Raise(PhysicTriggerData::Mode::Exit, body, portalA);
    RunSystems();
    EXPECT_EQ(Count(b, object), 0);
    EXPECT_EQ(Count(a, object), 0);
    Raise(PhysicTriggerData::Mode::Enter, body, portalB);
    RunSystems();
    // The way back undoes the first trip: (100, 0, -0.5) is 0.5 m in front of B, so the crate
    // lands 0.5 m in front of A.
    ExpectNear(body->GetTransform()->Position(), {0, 0, 0.5f});
    EXPECT_EQ(a->LastTeleported.Get(), object);
}

TEST_F(Portals, AFlyingBodyWithTwoCollidersPassesOnceThroughThePhysicsEvents) {
    Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
    Portal* b = MakePortal("B", {100, 0, 0}, 0.0f);
    Link(a, b);
    GameObject* object = Box("Crate", {0, 0, -2}, 1.0f, false, {0.5f, 0.5f, 0.5f});
    GameObject* second = GameObject::Create("Second");
    second->GetTransform()->SetParent(object->GetTransform(), false);
    // The offset is sideways only, so both colliders reach the trigger box in the same physics
    // step and A gets two Enter events together.
    second->GetTransform()->SetLocalPosition({0.3f, 0, 0});
    second->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    object->AddComponent<Portalable>();
    CollisionCollector* body = Collect(object);
    body->RB()->SetVelocity({0, 0, 2});
    bool passed = false;
    // One second is enough to arrive: the crate's front is 0.25 m ahead of its centre and the
    // trigger starts at z = -0.25, so they touch at z = -0.5. That is 1.5 m at 2 m/s, or about 48
    // of the 64 frames.
    for (int i = 0; i < 64 && !passed; ++i) {
        Frame();
        Systems->Run();
        ClearEvents();
        // The portals are 100 m apart along X and the crate flies along Z, so only a teleport can
        // bring it past x = 50.
        passed = object->GetTransform()->Position().x > 50.0f;
    }
    ASSERT_TRUE(passed);
    EXPECT_EQ(Count(a, object), 2);
    // It flies on through B's volume, recorded there while inside, and is never sent back.
    bool insideB = false;
    // The crate comes out near z = -0.5 and is clear of B's volume past z = 0.5, about 32 frames
    // later. The loop therefore covers both the stay inside B and the departure, which the empty
    // lists below depend on.
    for (int i = 0; i < 64; ++i) {
        Frame();
        Systems->Run();
        ClearEvents();
        ASSERT_GT(object->GetTransform()->Position().x, 50.0f) << "frame " << i;
        insideB = insideB || Count(b, object) == 2;
    }
    EXPECT_TRUE(insideB);
    ExpectNear(body->RB()->Velocity(), {0, 0, 2}, 1e-2f);
    EXPECT_EQ(Count(b, object), 0);
    EXPECT_EQ(Count(a, object), 0);
    EXPECT_EQ(b->LastTeleported.Get(), nullptr);
}

TEST_F(Portals, ThePlayersTeleportReportsThePortalUnlessItIsSilenced) {
    Portal* a = MakePortal("Gate", {0, 0, 0}, 0.0f);
    Portal* b = MakePortal("Far", {100, 0, 0}, 180.0f);
    Link(a, b);
    CollisionCollector* player = Traveller("Player", {0, 0, 0.5f});
    // This component on the body's entity is what makes it the player. The crate goes through the
    // same portal without it and adds no event.
    World().GetPool<RefComponent<Player>>().Add(player->EcsEntity());
    CollisionCollector* crate = Traveller("Crate", {0.5f, 0, 0.5f});
    // The crate first: the far portal remembers only the last body that came through.
    Raise(PhysicTriggerData::Mode::Enter, crate, CollectorOf(a));
    Raise(PhysicTriggerData::Mode::Enter, player, CollectorOf(a));
    RunSystems();
    // Its arrival at the far portal is not a second teleport.
    Raise(PhysicTriggerData::Mode::Enter, player, CollectorOf(b));
    RunSystems();
    const std::vector<AnalyticsRawEvent> once = {
        {"Portal player entrance", {{"mapName", std::string("Toys")}, {"portalId", std::string("Gate")}}}};
    EXPECT_EQ(LocalAnalytics::Events(), once);

    // Through a silenced portal (the far one, back) nothing is sent.
    b->_dontSendAnalytics = true;
    // The player was recorded once at the far portal, so one Exit is enough to make the next Enter
    // a real passage.
    Raise(PhysicTriggerData::Mode::Exit, player, CollectorOf(b));
    Raise(PhysicTriggerData::Mode::Enter, player, CollectorOf(b));
    RunSystems();
    ExpectNear(player->GetTransform()->Position(), {0, 0, 0.5f});
    // The log was not cleared in between, so equality with the earlier list shows that the way
    // back added nothing.
    EXPECT_EQ(LocalAnalytics::Events(), once);
}

TEST_F(Portals, EventsOfOtherBodiesOrVolumesAndPortalsWithoutLinksAreLeftAlone) {
    LogCapture capture;
    Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
    Portal* lone = MakePortal("Lone", {0, 0, 20}, 0.0f);  // no partner
    Portal* b = MakePortal("B", {100, 0, 0}, 180.0f);
    Link(a, b);
    // Runs before the bodies exist, so the events handled below are the ones raised by hand and
    // not real overlaps with the trigger boxes.
    Frame();  // the portals start
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "Portal Lone: no linkedPortal"));
    CollisionCollector* plain = Collect(Box("Plain", {0, 0, 0.5f}));  // not Portalable
    CollisionCollector* traveller = Traveller("Crate", {0, 0, 20.5f});
    CollisionCollector* wall = Collect(Box("Wall", {0, 0, 10}));  // a volume without a portal
    Raise(PhysicTriggerData::Mode::Enter, plain, CollectorOf(a));
    Raise(PhysicTriggerData::Mode::Enter, traveller, CollectorOf(lone));
    Raise(PhysicTriggerData::Mode::Enter, traveller, wall);
    Raise(PhysicTriggerData::Mode::Enter, CollectorOf(a), traveller);  // seen from the portal's side
    RunSystems();
    ExpectNear(plain->GetTransform()->Position(), {0, 0, 0.5f});
    ExpectNear(traveller->GetTransform()->Position(), {0, 0, 20.5f});
    EXPECT_TRUE(a->ObjectsInside.empty());
    EXPECT_TRUE(b->LastTeleported.Get() == nullptr);
    // The lone portal renders nothing either.
    Headless->ClearOnDemandPasses();
    Frame();
    // A renders B's camera and B renders A's; the lone portal renders nothing and nobody renders its own.
    EXPECT_EQ(RendersOf(a), 1);
    EXPECT_EQ(RendersOf(b), 1);
    EXPECT_EQ(RendersOf(lone), 0);
    // The total is checked too, so a pass from a camera that no portal here owns would also fail.
    EXPECT_EQ(Headless->OnDemandPasses().size(), 2u);
}

TEST_F(Portals, ValidateNamesTheFirstMissingLink) {
    Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
    Portal* b = MakePortal("B", {10, 0, 0}, 0.0f);
    struct Case {
        bool link, camera, plane;
        const char* text;
    };
    // The links are checked in the order partner, camera, plane. The second row lacks all three
    // and still expects the message about the partner.
    for (const Case& c : {Case{false, true, true, "P: linkedPortal is null"},
                          Case{false, false, false, "P: linkedPortal is null"},
                          Case{true, false, false, "P: lookCamera is null"},
                          Case{true, true, false, "P: plane is null"}}) {
        // A bare component without a game object: validation has to manage with the three fields
        // and the given prefix.
        Portal probe;
        probe.linkedPortal = c.link ? b : nullptr;
        probe.lookCamera = c.camera ? a->lookCamera.Get() : nullptr;
        probe.plane = c.plane ? a->plane.Get() : nullptr;
        // A new capture for each row, so that a message logged by an earlier row cannot satisfy
        // this one.
        LogCapture capture;
        EXPECT_FALSE(probe.Validate(std::string("P:"), IValidate::Mode::Scene)) << c.text;
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.text)) << c.text;
    }
    // Only one direction is linked here, and that is enough: validation does not ask whether the
    // partner points back.
    a->linkedPortal = b;
    LogCapture capture;
    EXPECT_TRUE(a->Validate(std::string("P:"), IValidate::Mode::Scene));
}

TEST_F(Portals, ThePictureIsAShareOfTheScreenRoundedHalfToEvenOnThePartnersSurface) {
    struct Case {
        float quality;
        int screenSide, side;
    };
    // The two quarter rows separate the rounding rules: 1082 / 4 = 270.5 goes down to the even
    // 270, while 1086 / 4 = 271.5 goes up to the even 272. Plain rounding up of halves would give
    // 271 for the first.
    for (const Case& c : {Case{0.5f, 1920, 960}, Case{0.5f, 1080, 540}, Case{0.25f, 1082, 270},
                          Case{0.25f, 1086, 272}, Case{1.0f, 7, 7}})
        EXPECT_EQ(Portal::TextureSide(c.quality, c.screenSide), c.side) << c.quality << " of " << c.screenSide;

    // The resolution is set before Frame, since the portals size their textures when they start:
    // half of 1920 × 1080 is 960 × 540.
    Screen::SetResolution(1920, 1080, false);
    Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
    Portal* b = MakePortal("B", {10, 0, 0}, 0.0f);
    Link(a, b);
    a->portalVisualQuality = 0.5f;
    a->lookCamera->TargetTexture = std::make_shared<RenderTexture>(4, 4);  // replaced at start
    Frame();
    const std::shared_ptr<RenderTexture>& texture = a->lookCamera->TargetTexture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 960);
    EXPECT_EQ(texture->Height(), 540);
    EXPECT_EQ(texture->DepthBits(), 24);
    // The camera's object is switched off, so the camera does not draw by itself in the normal
    // frame; the portals ask for its picture on demand.
    EXPECT_FALSE(a->lookCamera->GetGameObject()->ActiveSelf());
    // A's camera shows on B's surface, and B's own on A's.
    EXPECT_EQ(b->PlaneMaterial()->MainTexture().Render, texture);
    EXPECT_EQ(a->PlaneMaterial()->MainTexture().Render, b->lookCamera->TargetTexture);
    EXPECT_NE(a->PlaneMaterial()->MainTexture().Render, nullptr);
    // The ripple writes one colour per vertex, so both arrays have to match the mesh in length.
    EXPECT_EQ(a->colors.size(), a->vertices.size());
    EXPECT_EQ(a->vertices.size(), a->MeshFilter()->GetMesh()->vertices.size());
}

TEST_F(Portals, FarPortalsRenderLessOftenAndOnlyNearOnesRipple) {
    struct Case {
        float distance;
        std::vector<int> frames;  // frames (from 1) on which the portal renders
        bool ripples;
    };
    // Frame 1 renders at all three distances. After that the portal renders on even frames at 20
    // m, on every fourth frame at 40 m and on each frame at 5 m.
    for (const Case& c : {Case{20.0f, {1, 2, 4, 6, 8, 10, 12}, false}, Case{40.0f, {1, 4, 8, 12}, false},
                          Case{5.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true}}) {
        SCOPED_TRACE(c.distance);
        Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
        Portal* b = MakePortal("B", {0, 0, 1000}, 0.0f);
        Link(a, b);
        b->cameraOffDistance = 1e-3f;  // far, so that B renders once in a long while
        b->DistanceToPlayer = 1e6f;
        b->linkedCamTimer = 1e6f;
        Frame();  // both start; from the next frame on the distance is set by hand
        // The value stays as set, because this test calls only Frame and never runs the camera
        // system, which would measure the distance anew.
        a->DistanceToPlayer = c.distance;
        Mesh* mesh = a->MeshFilter()->GetMesh();
        // The version changes when the mesh is written to, so comparing it after the loop tells
        // whether the ripple touched the surface at all.
        const uint64_t version = mesh->Version();
        std::vector<int> rendered;
        for (int frame = 1; frame <= 12; ++frame) {
            Headless->ClearOnDemandPasses();
            Frame();
            // A portal draws its partner's camera, so A's renders are counted on B. Equality with
            // the total shows that B, held back above, drew nothing in this frame.
            ASSERT_EQ(Headless->OnDemandPasses().size(), static_cast<size_t>(RendersOf(b)));
            if (RendersOf(b) == 1) rendered.push_back(frame);
        }
        EXPECT_EQ(rendered, c.frames);
        EXPECT_EQ(mesh->Version() != version, c.ripples);
        if (c.ripples) {
            // The colours follow the surface's vertices in time: red and green carry the ripple.
            const float t = static_cast<float>(Time::TimeSinceStart());
            ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
            for (size_t i = 0; i < mesh->vertices.size(); ++i) {
                EXPECT_NEAR(mesh->colors[i].x, 0.1f * std::sin(t * 10.0f + mesh->vertices[i].x), 1e-4f);
                EXPECT_NEAR(mesh->colors[i].y, 0.1f * std::cos(t * 10.0f + mesh->vertices[i].z), 1e-4f);
                EXPECT_EQ(mesh->colors[i].z, 1.0f);
            }
        }
        // The next distance builds portals with the same names, which RendersOf could not tell
        // apart from these.
        Remove(a->GetGameObject());
        Remove(b->GetGameObject());
    }
}

TEST_F(Portals, ThePortalsPictureHasNoShadowsAndTheMainPictureKeepsThem) {
    // Gives the main picture shadows to lose; the value is also compared at the end.
    QualitySettings::SetShadowDistance(40.0f);
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, 0, 0});
    sun->AddComponent<Light>();
    GameObject* eye = GameObject::Create("Eye");
    eye->SetTag(Camera::MainCameraTag);
    eye->GetTransform()->SetPosition({0, 1.7f, -5});
    eye->AddComponent<Camera>();
    // Stands between the portals, which face each other from z = 0 and z = 6, so both look cameras
    // have it in view.
    GameObject* crate = Box("Crate", {0, 0.5f, 3});
    crate->AddComponent<MeshFilter>()->Primitive = PrimitiveType::Box;
    crate->AddComponent<MeshRenderer>();
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform()->SetLocalScale({50, 1, 50});
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<MeshFilter>()->Primitive = PrimitiveType::Box;
    ground->AddComponent<MeshRenderer>();
    Portal* a = MakePortal("A", {0, 1, 0}, 0.0f);
    Portal* b = MakePortal("B", {0, 1, 6}, 180.0f);
    Link(a, b);
    // The first frame starts the portals; its passes are dropped and the second frame is the one
    // examined.
    Frame();
    Headless->ClearOnDemandPasses();
    Frame();
    ASSERT_FALSE(Headless->OnDemandPasses().empty());
    for (const CameraPass& pass : Headless->OnDemandPasses()) {
        EXPECT_FALSE(pass.Shadows.Enabled) << pass.CameraName;
        // Drawing the crate shows that the pass has real content, so the lack of shadows is not
        // just the result of an empty picture.
        EXPECT_TRUE(pass.Draws(crate)) << pass.CameraName;
    }
    const CameraPass* main = Headless->LastFrame().FindPass("Eye");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->Shadows.Enabled);
    // The shadow distance is global, so a portal's render must leave it as it was, or the main
    // picture would lose its shadows as well.
    EXPECT_FLOAT_EQ(QualitySettings::ShadowDistance(), 40.0f);
}

TEST_F(Portals, ThePartnersCameraStandsWhereTheViewerWouldStandBehindIt) {
    Portal* a = MakePortal("A", {0, 0, 0}, 0.0f);
    Portal* b = MakePortal("B", {100, 0, 0}, 90.0f);
    Link(a, b);
    GameObject* eye = GameObject::Create("Eye");
    eye->SetTag(Camera::MainCameraTag);
    eye->AddComponent<Camera>();
    struct Case {
        glm::vec3 position;
        glm::vec3 euler;  // the viewer's
    };
    // A stands unturned at the origin, so the viewer's world position is also its position seen
    // from A. For (0, 1, -4) B's camera gets that as its local position, which B's 90 degree turn
    // places at (96, 1, 0) in the world.
    for (const Case& c : {Case{{0, 1, -4}, {0, 0, 0}}, Case{{2, 1.5f, -3}, {10, -20, 0}},
                          Case{{-1, 0.5f, -6}, {-5, 35, 0}}}) {
        eye->GetTransform()->SetPosition(c.position);
        eye->GetTransform()->SetEulerAngles(c.euler);
        Frame();
        // The camera system runs after the frame and both measures the distances and places the
        // look cameras, so the checks have to follow it.
        RunSystems();
        EXPECT_NEAR(a->DistanceToPlayer, glm::length(c.position), 1e-4f);
        EXPECT_NEAR(b->DistanceToPlayer, glm::distance(c.position, glm::vec3(100, 0, 0)), 1e-3f);
        // B's camera, seen from B, is where the viewer is seen from A, and looks the same way.
        Transform* look = b->lookCamera->GetTransform();
        ExpectNear(look->LocalPosition(), c.position);
        const glm::vec3 expectedForward = b->GetTransform()->TransformDirection(eye->GetTransform()->Forward());
        ExpectNear(look->Forward(), expectedForward);
        // Level views are rebuilt upright: the camera's up stays on the world's upper side.
        EXPECT_GT(look->Up().y, 0.0f);
    }
}

}  // namespace
