// Baking: which colliders make the mesh, when a scene bakes, and what a path round a wall looks like.
#include "NavTestSupport.h"

#include "engine/nav/NavGeometry.h"

#include <functional>

namespace engine::test {
namespace {

class NavBakeTest : public NavTest {};

// Whether the ground under a 4 × 4 block in the middle stays walkable, that is whether the block
// was left out of the bake.
struct BlockCase {
    const char* Name;
    std::function<void(GameObject&)> Make;
    bool Baked;
};

TEST_F(NavBakeTest, OnlyEnabledSolidStaticOrKinematicCollidersOnTheLayersAreBaked) {
    const std::vector<BlockCase> cases = {
        {"static", [](GameObject&) {}, true},
        {"kinematic body", [](GameObject& o) { o.AddComponent<Rigidbody>()->SetIsKinematic(true); }, true},
        {"dynamic body",
         [](GameObject& o) {
             Rigidbody* body = o.AddComponent<Rigidbody>();
             body->SetUseGravity(false);
         },
         false},
        {"trigger", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetIsTrigger(true); }, false},
        {"disabled collider", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"inactive object", [](GameObject& o) { o.SetActive(false); }, false},
        {"layer not listed", [](GameObject& o) { o.SetLayer(kPlayer); }, false},
        {"on Ground", [](GameObject& o) { o.SetLayer(kGround); }, true},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* ground = NavGround();
        GameObject* block = StaticBox("Block", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
        c.Make(*block);
        NavigationSettings* nav = BakeNav();
        ASSERT_NE(nav->Mesh(), nullptr);
        NavPoint point;
        const bool groundUnderBlock = nav->Mesh()->FindNearest({0.0f, 0.0f, 0.0f}, point, {0.1f, 0.5f, 0.1f});
        EXPECT_EQ(groundUnderBlock, !c.Baked);
        // The open ground beside it is walkable either way.
        EXPECT_TRUE(nav->Mesh()->FindNearest({8.0f, 0.0f, 8.0f}, point, {0.1f, 0.5f, 0.1f}));
        EXPECT_NEAR(point.Position.y, 0.0f, 0.2f);
        for (GameObject* o : {ground, block, nav->GetGameObject()}) Object::DestroyImmediate(o);
    }
}

TEST_F(NavBakeTest, TheLayersListChoosesWhatIsBaked) {
    NavGround();
    StaticBox("Block", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});  // on Default
    NavigationSettings* nav = GameObject::Create("Navigation")->AddComponent<NavigationSettings>();
    nav->Layers = {"Ground"};
    nav->Bake();
    ASSERT_NE(nav->Mesh(), nullptr);
    NavPoint point;
    EXPECT_TRUE(nav->Mesh()->FindNearest({0.0f, 0.0f, 0.0f}, point, {0.1f, 0.5f, 0.1f}));

    // With no layer that holds the ground there is nothing to walk on: no mesh, no crowd.
    LogCapture capture;
    nav->Layers = {"Default"};
    GameObject::Find("Block")->SetActive(false);
    nav->Bake();
    EXPECT_EQ(nav->Mesh(), nullptr);
    EXPECT_EQ(nav->Crowd(), nullptr);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "it has no navigation mesh"));
}

TEST_F(NavBakeTest, AgentsKeepClearOfWallsByTheAgentRadius) {
    NavGround();
    Wall({0.0f, 0.0f, 0.0f}, 10.0f);
    NavigationSettings* nav = BakeNav();
    ASSERT_NE(nav->Mesh(), nullptr);
    NavPoint point;
    // Right beside the wall (its face at z = 0.25) is inside the eroded band; a radius out is not.
    EXPECT_FALSE(nav->Mesh()->FindNearest({0.0f, 0.0f, 0.4f}, point, {0.05f, 0.5f, 0.05f}));
    EXPECT_TRUE(nav->Mesh()->FindNearest({0.0f, 0.0f, 0.25f + nav->AgentRadius + 0.3f}, point, {0.05f, 0.5f, 0.05f}));
}

TEST_F(NavBakeTest, APathAcrossAWallGoesRoundItsEnd) {
    NavGround();
    Wall({0.0f, 0.0f, 0.0f}, 16.0f);
    NavigationSettings* nav = BakeNav();
    ASSERT_NE(nav->Mesh(), nullptr);
    const std::vector<glm::vec3> path = nav->Mesh()->FindPath({0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 4.0f});
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path.front().z, -4.0f, 0.2f);
    EXPECT_NEAR(path.back().z, 4.0f, 0.2f);
    // Straight across is 8; round an end 8 away it is at least 2 × √(8² + 4²).
    EXPECT_GT(NavMesh::Length(path), 2.0f * std::sqrt(80.0f) - 0.5f);
    for (glm::vec3 corner : path) EXPECT_TRUE(std::abs(corner.x) >= 8.0f || std::abs(corner.z) > 0.25f);
}

TEST_F(NavBakeTest, ABoxCollidersTrianglesFillItsBounds) {
    GameObject* box = StaticBox("Box", {3.0f, 2.0f, -1.0f}, {2.0f, 1.0f, 4.0f});
    box->GetTransform()->SetEulerAngles({0.0f, 30.0f, 10.0f});
    box->GetTransform()->SetLocalScale({1.5f, 2.0f, 0.5f});
    auto* collider = box->GetComponent<BoxCollider>();
    collider->SetCenter({0.5f, 0.0f, -0.25f});
    NavGeometry geometry;
    AppendColliderTriangles(*collider, geometry);
    ASSERT_EQ(geometry.TriangleCount(), 12u);
    Bounds bounds(geometry.Vertices.front(), glm::vec3(0.0f));
    for (glm::vec3 v : geometry.Vertices) bounds.Encapsulate(v);
    const Bounds expected = collider->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.Min()[axis], expected.Min()[axis], 1e-4f);
        EXPECT_NEAR(bounds.Max()[axis], expected.Max()[axis], 1e-4f);
    }
}

// A component that reads its scene's mesh in Start: it is made before the settings, so its Start
// comes first.
class MeshReader : public Component {
public:
    bool SawMesh = false;
    bool Started = false;
    void Start() override {
        Started = true;
        NavigationSettings* nav = NavigationSettings::Of(GetGameObject()->GetScene());
        SawMesh = nav && nav->Mesh();
    }
};

TEST_F(NavBakeTest, ALoadedSceneIsBakedBeforeAnyStart) {
    MeshReader* reader = nullptr;
    Source->Add("Arena", [&](Scene&) {
        reader = GameObject::Create("Reader")->AddComponent<MeshReader>();
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(kGround);
        ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
        GameObject::Create("Navigation")->AddComponent<NavigationSettings>();
    });
    SceneManager::LoadScene("Arena");
    Frame();
    ASSERT_NE(reader, nullptr);
    Frame();
    EXPECT_TRUE(reader->Started);
    EXPECT_TRUE(reader->SawMesh);
}

TEST_F(NavBakeTest, ASceneWithoutSettingsHasNoNavigationAndItsAgentsStand) {
    NavGround();
    LogCapture capture;
    NavAgent* agent = Walker("Walker", {0.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(NavigationSettings::Of(SceneManager::GetActiveScene()), nullptr);
    EXPECT_FALSE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
    Frame(64);
    EXPECT_LT(Horizontal(PositionOf(agent), {0.0f, 0.0f, 0.0f}), 0.01f);
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "no navigation settings"));
}

}  // namespace
}  // namespace engine::test
