// While the tool carries something: carried units float, the ribbon is rebuilt in place, and what
// the tool does when its object disappears or there is nothing to copy.
#include "game/world/placing/PlacingTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/world/placing/ObjectPlacerComponent.h"

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class PlacingCarry : public PlacingMapTest {};

// A unit with an ObjectPlacerComponent (entity with Unit and ControlledByAIBrain) has its gravity
// switched off and its height frozen while carried; at the drop both come back, its other
// constraints untouched.
TEST_F(PlacingCarry, ACarriedUnitFloatsUntilItIsPutDown) {
    Boot();
    GameObject* walker = GameObject::Find("Walker");
    ASSERT_NE(walker, nullptr);
    const AEcsComponent* helper = walker->GetComponent<ObjectPlaceHelper>();
    ASSERT_TRUE(helper->IsEcsInited);
    World().GetPool<Unit>().Add(helper->EcsEntity()).Transform = walker->GetTransform();
    World().GetPool<ControlledByAIBrain>().Add(helper->EcsEntity());
    Rigidbody* body = walker->GetComponent<Rigidbody>();
    const auto frozenY = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    struct Expect {
        bool PickUp;
        bool Gravity;
        RigidbodyConstraints Constraints;
    };
    const auto check = [&](const Expect& e) {
        EXPECT_EQ(Has<IsPickUp>(*helper), e.PickUp);
        EXPECT_EQ(body->UseGravity(), e.Gravity);
        EXPECT_EQ(body->Constraints(), e.Constraints);
    };
    // Someone switched its gravity off: as long as it is not carried, the system puts it back.
    body->SetUseGravity(false);
    Frame();
    check({false, true, RigidbodyConstraints::FreezeRotation});

    Aim(-90);
    Hold(2, true);
    Frame(98);
    ASSERT_EQ(Tool()->_objectForPlace.Get(), walker);
    check({true, false, frozenY});
    Aim(180);
    Frame(10);
    check({true, false, frozenY});
    Hold(2, false);
    Frame();
    check({false, true, RigidbodyConstraints::FreezeRotation});
}

// The ribbon is rebuilt every frame into the same mesh and the same arrays: a frame of carrying
// allocates no new buffers, and the mesh holder keeps the one mesh.
TEST_F(PlacingCarry, TheRibbonIsRebuiltInPlaceEveryFrame) {
    Boot();
    Aim(180);
    Hold(1, true);
    Frame(2);
    const Mesh& ribbon = Tool()->RibbonMesh();
    const MeshFilter* holder = Tool()->meshRenderer->GetGameObject()->GetComponent<MeshFilter>();
    ASSERT_EQ(holder->SharedMesh().get(), &ribbon);
    const auto* vertices = ribbon.vertices.data();
    const auto* triangles = ribbon.triangles.data();
    const auto* uv = ribbon.uv.data();
    const uint64_t version = ribbon.Version();
    // Turning the view changes the trace's length too: shorter traces keep the storage.
    for (const float yaw : {170.0f, 0.0f, 190.0f, 180.0f}) {
        Aim(yaw);
        Frame();
        EXPECT_EQ(ribbon.vertices.data(), vertices);
        EXPECT_EQ(ribbon.triangles.data(), triangles);
        EXPECT_EQ(ribbon.uv.data(), uv);
        EXPECT_EQ(holder->SharedMesh().get(), &ribbon);
    }
    EXPECT_GT(ribbon.Version(), version) << "marked changed for the drawing back ends";
    EXPECT_EQ(ribbon.vertices.size(), 4 * (Tool()->TracePoints().size() - 1));
}

// Something else (a hazard, a life span) destroys what the tool carries: the tool sends the
// deselect message, is in none and does not touch the dead object.
TEST_F(PlacingCarry, ACarriedObjectDestroyedBySomethingElseLeavesTheToolInNone) {
    for (const int tool : {1, 2}) {
        SCOPED_TRACE(tool);
        LogCapture capture;
        const int deselects = Deselects;
        Hold(1, false);
        Hold(2, false);
        if (!Tool()) Boot();
        Frame();
        GameObject* carried = nullptr;
        if (tool == 1) {
            Aim(180);
            Hold(1, true);
            Frame(3);
            carried = Copies().at(0);
        } else {
            Aim(0);
            Hold(2, true);
            Frame(98);
            carried = GameObject::Find("Post");
        }
        ASSERT_EQ(Tool()->_objectForPlace.Get(), carried);
        Object::Destroy(carried);
        Frame();  // destroyed at the end of this frame
        Frame();
        EXPECT_EQ(Tool()->_mode, PlaceMode::none);
        EXPECT_EQ(Tool()->_objectForPlace.Get(), nullptr);
        EXPECT_EQ(Deselects, deselects + 1);
        EXPECT_FALSE(Tool()->meshRenderer->Enabled());
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
        EXPECT_EQ(capture.Texts(LogLevel::Warning), std::vector<std::string>{});
    }
}

// With nothing selected (no default object in the catalogue) tool 1 copies nothing: one error
// line per press, the tool back in none.
TEST_F(PlacingCarry, WithNothingSelectedToolOneCopiesNothing) {
    Write("Contents.json", R"({"$type": "ContentsConfig",
        "AllObjects": [{"$template": "Catalogue/Box", "$comp": "ContentComponent"}]})");
    LogCapture capture;
    Boot();
    Aim(180);
    for (int press = 1; press <= 2; ++press) {
        Hold(1, true);
        Frame(10);
        EXPECT_EQ(Tool()->_mode, PlaceMode::none);
        EXPECT_TRUE(Copies().empty());
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), static_cast<size_t>(press));
        Hold(1, false);
        Frame();
    }
    EXPECT_EQ(Selects, 0);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "no object is selected"));
}

}  // namespace

namespace {

class PlacingParts : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
        World = EcsWorld::Create();
    }
    void TearDown() override {
        World->Destroy();
        GameTest::TearDown();
    }
    std::shared_ptr<EcsWorld> World;
};

// The carried-unit flag and its tag: registration brings IsPickUp in line with the flag, lifting
// and putting down set and clear both; while unregistered only the flag changes.
TEST_F(PlacingParts, TheCarriedUnitTagMirrorsTheFlagOnceRegistered) {
    GameObject* unit = GameObject::Create("Unit");
    auto* placer = unit->AddComponent<ObjectPlacerComponent>();
    placer->OnPickup();
    EXPECT_TRUE(placer->_isPickUp);
    EcsFactory::RegisterInEcs(unit, *World);
    auto& tags = World->GetPool<IsPickUp>();
    EXPECT_TRUE(tags.Has(placer->EcsEntity())) << "in line at registration";
    EXPECT_TRUE(World->GetPool<RefComponent<ObjectPlacerComponent>>().Has(placer->EcsEntity()));
    placer->OnPlace();
    EXPECT_FALSE(tags.Has(placer->EcsEntity()));
    placer->OnPickup();
    EXPECT_TRUE(tags.Has(placer->EcsEntity()));

    // A placeable's lifting reaches every placer of its active tree, and only those.
    GameObject* root = GameObject::Create("Pair");
    root->AddComponent<ObjectPlaceHelper>();
    auto* own = root->AddComponent<ObjectPlacerComponent>();
    GameObject* rider = GameObject::Create("Rider");
    rider->GetTransform()->SetParent(root->GetTransform(), false);
    auto* riding = rider->AddComponent<ObjectPlacerComponent>();
    GameObject* off = GameObject::Create("Off");
    off->GetTransform()->SetParent(root->GetTransform(), false);
    auto* asleep = off->AddComponent<ObjectPlacerComponent>();
    off->SetActive(false);
    root->GetComponent<ObjectPlaceHelper>()->Prepare(*World);
    EXPECT_TRUE(own->_isPickUp);
    EXPECT_TRUE(riding->_isPickUp);
    EXPECT_FALSE(asleep->_isPickUp);
    root->GetComponent<ObjectPlaceHelper>()->OnDrop(*World);
    EXPECT_FALSE(own->_isPickUp);
    EXPECT_FALSE(riding->_isPickUp);
}

// The controller keeps its object at the position of the character it follows, each frame the
// reference resolves; without one the object stays where it is.
TEST_F(PlacingParts, TheControllerFollowsItsCharacter) {
    GameObject* character = GameObject::Create("Character");
    GameObject* follower = GameObject::Create("Follower");
    auto* controller = follower->AddComponent<ObjectPlacerController>();
    follower->GetTransform()->SetPosition({5.0f, 5.0f, 5.0f});
    Frame();
    EXPECT_EQ(follower->GetTransform()->Position(), glm::vec3(5.0f)) << "no character: stays";
    controller->character = character->GetTransform();
    for (const glm::vec3 at : {glm::vec3(1, 2, 3), glm::vec3(-4, 0, 2)}) {
        character->GetTransform()->SetPosition(at);
        Frame();
        EXPECT_EQ(follower->GetTransform()->Position(), at);
    }
    Object::Destroy(character);
    Frame(2);
    EXPECT_EQ(follower->GetTransform()->Position(), glm::vec3(-4, 0, 2));
}

// The tool's content check: the ribbon's renderer first, then the end marker.
TEST_F(PlacingParts, TheToolNeedsItsRibbonRendererAndEndMarker) {
    GameObject* player = GameObject::Create("Player");
    auto* tool = player->AddComponent<PlayerObjectPlaceHelper>();
    GameObject* ribbon = GameObject::Create("Ribbon");
    struct Case {
        bool Renderer, Marker;
        bool Valid;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {{false, false, false, {"Player meshRenderer is null"}},
                          {false, true, false, {"Player meshRenderer is null"}},
                          {true, false, false, {"Player endDummy is null"}},
                          {true, true, true, {}}};
    auto* renderer = ribbon->AddComponent<MeshRenderer>();
    for (const Case& c : cases) {
        tool->meshRenderer = c.Renderer ? renderer : nullptr;
        tool->_endDummy = c.Marker ? ribbon->GetTransform() : nullptr;
        LogCapture capture;
        EXPECT_EQ(tool->Validate("Player", IValidate::Mode::Prefab), c.Valid);
        EXPECT_EQ(capture.Texts(LogLevel::Error), c.Lines);
    }
}

}  // namespace
