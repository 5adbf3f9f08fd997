/*
 * Runs small scenes through the renderer and checks the draw lists that reach the headless back
 * end. Most tests follow one path: make a camera and objects, call Frame(), then look objects up
 * in the camera's pass. Meshes land in the opaque or transparent list, while lines and particles
 * land in the dynamic list as ready-made vertices. Changes to a component show up in the pass only
 * after another Frame(), and passes drawn by calling Render() on a camera are kept apart from the
 * frame's own.
 */
#include "RenderTestSupport.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

using namespace engine;
using namespace engine::test;

namespace {

using SceneRendering = RenderTest;

TEST_F(SceneRendering, DrawsWhatTheCameraSeesAtItsProjectedSize) {
    MakeCamera("Eye");
    GameObject* ahead = MakePrimitive("Ahead", PrimitiveType::Box, {0, 0, 0});
    // The eye stands at z = -10 and looks along +Z, so this box is 10 m behind it.
    GameObject* behind = MakePrimitive("Behind", PrimitiveType::Box, {0, 0, -20});
    // At a depth of 10 m the view reaches about 10.3 m to either side (10 × tan 30° × 16 / 9), far
    // short of x = 50.
    GameObject* aside = MakePrimitive("Aside", PrimitiveType::Box, {50, 0, 0});
    Frame();
    const CameraPass& pass = Pass("Eye");
    ASSERT_TRUE(pass.Draws(ahead));
    EXPECT_FALSE(pass.Draws(behind));
    EXPECT_FALSE(pass.Draws(aside));
    // A 1 m box 9.5 to 10.5 m ahead: its near face spans 180 / (2 tan 30° × 9.5) pixels.
    const MeshDraw* draw = pass.Find(ahead);
    // Comes to about 16.4 pixels. The 30 degrees are half the vertical field of view, and 180 is
    // the screen height set by the fixture.
    const float expected = 180.0f / (2.0f * std::tan(glm::radians(30.0f)) * 9.5f);
    EXPECT_NEAR(draw->ScreenRect.Height, expected, 0.5f);
    EXPECT_NEAR(draw->ScreenRect.Width, expected, 0.5f);
    // The box sits on the camera's axis, so its rectangle is centred on the 320x180 screen.
    EXPECT_NEAR(draw->ScreenRect.X + draw->ScreenRect.Width / 2, 160.0f, 0.5f);
    EXPECT_NEAR(draw->ScreenRect.Y + draw->ScreenRect.Height / 2, 90.0f, 0.5f);
    EXPECT_EQ(ahead->GetComponent<MeshRenderer>()->LastDrawnFrame(), Time::FrameCount());
}

// Each of the first three spheres is hidden by a different switch, and the fourth has none set,
// which proves that the camera does draw spheres placed here.
TEST_F(SceneRendering, DisabledRenderersInactiveObjectsAndMaskedLayersAreNotDrawn) {
    Camera* camera = MakeCamera("Eye");
    GameObject* off = MakePrimitive("Off", PrimitiveType::Sphere, {-1, 0, 0});
    GameObject* inactive = MakePrimitive("Inactive", PrimitiveType::Sphere, {0, 0, 0});
    GameObject* masked = MakePrimitive("Masked", PrimitiveType::Sphere, {1, 0, 0});
    GameObject* shown = MakePrimitive("Shown", PrimitiveType::Sphere, {0, 1, 0});
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    inactive->SetActive(false);
    masked->SetLayer(5);
    // Clears bit 5 alone, so objects on the other layers stay visible to this camera.
    camera->CullingMask = {~(1u << 5)};
    Frame();
    EXPECT_FALSE(Pass("Eye").Draws(off));
    EXPECT_FALSE(Pass("Eye").Draws(inactive));
    EXPECT_FALSE(Pass("Eye").Draws(masked));
    EXPECT_TRUE(Pass("Eye").Draws(shown));
    // Switching the renderer back on shows it from the next frame.
    off->GetComponent<MeshRenderer>()->SetEnabled(true);
    Frame();
    EXPECT_TRUE(Pass("Eye").Draws(off));
}

// The depths are chosen so that sorting by depth alone would fail: Preview has the highest, 10,
// yet must come first because it draws into a texture. The two screen cameras then follow in
// rising depth, -1 before 5, although Top was made first.
TEST_F(SceneRendering, RenderTextureCamerasDrawFirstIntoTheirTargetsThenScreenCamerasByDepth) {
    Camera* top = MakeCamera("Top");
    top->Depth = 5;
    Camera* bottom = MakeCamera("Bottom");
    bottom->Depth = -1;
    Camera* preview = MakeCamera("Preview");
    preview->Depth = 10;
    auto texture = std::make_shared<RenderTexture>(64, 32);
    preview->TargetTexture = texture;
    MakePrimitive("Box", PrimitiveType::Box, {0, 0, 0});
    Frame();
    const std::vector<CameraPass>& passes = Headless->LastFrame().Passes;
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].CameraName, "Preview");
    EXPECT_EQ(passes[0].TargetId, texture->Id());
    EXPECT_EQ(passes[0].Viewport.Width, 64.0f);
    EXPECT_EQ(passes[0].Viewport.Height, 32.0f);
    EXPECT_EQ(passes[1].CameraName, "Bottom");
    EXPECT_EQ(passes[2].CameraName, "Top");
    // A target id of 0 stands for the screen.
    EXPECT_EQ(passes[1].TargetId, 0u);
    EXPECT_EQ(passes[1].Viewport.Width, 320.0f);
    // The target's aspect shapes the projection.
    EXPECT_FLOAT_EQ(preview->Aspect(), 2.0f);
}

// A disabled camera takes no part in the frame, but Render() still draws it at once. That pass
// goes to the on-demand list, not to the last frame.
TEST_F(SceneRendering, ACameraDrawnOnDemandRendersOnceIntoItsTexture) {
    MakeCamera("Eye");
    // The shop and its item stand 100 m off to the side, where the Eye camera does not see them.
    Camera* shop = MakeCamera("Shop", {100, 0, -5});
    shop->TargetTexture = std::make_shared<RenderTexture>(32, 32);
    shop->SetEnabled(false);
    GameObject* item = MakePrimitive("Item", PrimitiveType::Sphere, {100, 0, 0});
    Frame();
    // Pass() would throw here, so the lookup is made directly and expected to give null.
    EXPECT_EQ(Headless->LastFrame().FindPass("Shop"), nullptr);
    EXPECT_TRUE(Headless->OnDemandPasses().empty());
    shop->Render();
    ASSERT_EQ(Headless->OnDemandPasses().size(), 1u);
    EXPECT_EQ(Headless->OnDemandPasses()[0].TargetId, shop->TargetTexture->Id());
    EXPECT_TRUE(Headless->OnDemandPasses()[0].Draws(item));
}

// Opaque order only has to keep equal materials together, while transparent order matters for
// blending: what lies behind must be drawn before what covers it.
TEST_F(SceneRendering, OpaqueDrawsAreGroupedByMaterialAndTransparentOnesGoFarToNear) {
    MakeCamera("Eye");
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, glass{1, 1, 1, 0.5f};
    // Colours alternate along the row, so drawing in creation order would change material five
    // times instead of once. Boxes of equal colour get the same shared material, which lets the
    // pointers be compared below.
    for (int i = 0; i < 6; ++i)
        MakePrimitive("Box", PrimitiveType::Box, {i - 3.0f, 0, 0}, i % 2 ? red : blue);
    // This one is 5 m from the eye and the other 15 m. The near one is made first, so creation
    // order would give the wrong result.
    GameObject* nearGlass = MakePrimitive("NearGlass", PrimitiveType::Box, {0, 1, -5}, glass);
    GameObject* farGlass = MakePrimitive("FarGlass", PrimitiveType::Box, {0, 1, 5}, glass);
    Frame();
    const CameraPass& pass = Pass("Eye");
    ASSERT_EQ(pass.Opaque.size(), 6u);
    int changes = 0;
    for (size_t i = 1; i < pass.Opaque.size(); ++i)
        changes += pass.Opaque[i].MaterialData != pass.Opaque[i - 1].MaterialData ? 1 : 0;
    EXPECT_EQ(changes, 1);  // two materials, two runs
    ASSERT_EQ(pass.Transparent.size(), 2u);
    EXPECT_EQ(pass.Transparent[0].Object, farGlass->Id());
    EXPECT_EQ(pass.Transparent[1].Object, nearGlass->Id());
}

// The outline sits on the parent only. The child must pick it up through the hierarchy, and the
// unrelated box must not.
TEST_F(SceneRendering, OutlinesFollowTheComponentsEnabledFlagAndReachChildren) {
    MakeCamera("Eye");
    GameObject* parent = MakePrimitive("Console", PrimitiveType::Box, {0, 0, 0});
    GameObject* child = MakePrimitive("Screen", PrimitiveType::Quad, {0, 1, 0});
    child->GetTransform()->SetParent(parent->GetTransform());
    GameObject* other = MakePrimitive("Other", PrimitiveType::Box, {2, 0, 0});
    Outline* outline = parent->AddComponent<Outline>();
    Frame();
    EXPECT_TRUE(Pass("Eye").Find(parent)->Outlined);
    EXPECT_TRUE(Pass("Eye").Find(child)->Outlined);
    EXPECT_FALSE(Pass("Eye").Find(other)->Outlined);
    outline->SetEnabled(false);
    Frame();
    EXPECT_FALSE(Pass("Eye").Find(parent)->Outlined);
}

// The first frame runs with a filter that has neither a primitive nor any vertices, and nothing
// may be drawn for it. The mesh is then filled in place through the filter.
TEST_F(SceneRendering, RunTimeMeshesDrawAndEmptyOnesDoNot) {
    MakeCamera("Eye");
    GameObject* object = GameObject::Create("Ribbon");
    MeshFilter* filter = object->AddComponent<MeshFilter>();
    object->AddComponent<MeshRenderer>();
    Frame();
    EXPECT_FALSE(Pass("Eye").Draws(object));
    Mesh* mesh = filter->GetMesh();
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh->triangles = {0, 1, 2};
    mesh->RecalculateNormals();
    Frame();
    ASSERT_TRUE(Pass("Eye").Draws(object));
    // The draw refers to the very mesh that the test filled, not to a copy.
    EXPECT_EQ(Pass("Eye").Find(object)->MeshData.get(), mesh);
}

TEST_F(SceneRendering, LinesBecomeCameraFacingRibbonsOfTheirWidth) {
    MakeCamera("Eye");
    GameObject* object = GameObject::Create("Rope");
    LineRenderer* line = object->AddComponent<LineRenderer>();
    // Valid indices are now 0 to 2, and that makes index 3 below the first one out of range.
    line->SetPositionCount(3);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {0, 0, 0});
    line->SetPosition(2, {2, 0, 0});
    line->StartWidth = line->EndWidth = 0.5f;
    {
        LogCapture capture;
        line->SetPosition(3, {9, 9, 9});  // out of range: an error line, no change
        ASSERT_EQ(capture.Lines().size(), 1u);
    }
    Frame();
    const CameraPass& pass = Pass("Eye");
    ASSERT_EQ(pass.Dynamic.size(), 1u);
    const DynamicDraw& ribbon = pass.Dynamic[0];
    EXPECT_EQ(ribbon.Vertices.size(), 12u);  // two segments, two triangles each
    // Seen from -Z, a line along X spreads along Y by half its width either side.
    float lo = 1e9f, hi = -1e9f;
    for (const DynamicDraw::Vertex& v : ribbon.Vertices) {
        lo = std::min(lo, v.Position.y);
        hi = std::max(hi, v.Position.y);
        EXPECT_NEAR(v.Position.z, 0.0f, 1e-5f);
    }
    EXPECT_NEAR(lo, -0.25f, 1e-4f);
    EXPECT_NEAR(hi, 0.25f, 1e-4f);
    line->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Pass("Eye").Dynamic.empty());
}

// The expected counts rest on a fixed step of 1/64 s per frame: 16 frames last 0.25 s, and 64
// particles per second × 0.25 s gives 16. None has reached its 0.5 s lifetime by then, so all of
// them are still alive when they are counted.
TEST_F(SceneRendering, ParticlesPlayStopAndPlayOut) {
    MakeCamera("Eye");
    GameObject* object = GameObject::Create("Sparks");
    ParticleSystem* sparks = object->AddComponent<ParticleSystem>();
    // Set before the first frame, so that the system is still idle after the four frames below.
    sparks->PlayOnAwake = false;
    sparks->EmissionRate = 64;
    sparks->StartLifetime = 0.5f;
    Frame(4);
    EXPECT_FALSE(sparks->IsPlaying());
    sparks->Play();
    EXPECT_TRUE(sparks->IsPlaying());
    Frame(16);  // a quarter second at 64 per second
    EXPECT_EQ(sparks->Particles().size(), 16u);
    EXPECT_EQ(Pass("Eye").Dynamic.size(), 1u);
    // Each particle is a quad of two triangles, so 6 vertices.
    EXPECT_EQ(Pass("Eye").Dynamic[0].Vertices.size(), 16u * 6u);
    sparks->Stop();
    EXPECT_TRUE(sparks->IsPlaying());  // live particles finish
    EXPECT_FALSE(sparks->IsEmitting());
    // 32 frames are 0.5 s, a full lifetime, so even a particle born just before Stop() is gone.
    Frame(32);
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_TRUE(Pass("Eye").Dynamic.empty());
}

// Both boxes start on one shared material because their settings are equal. GetMaterial() gives
// the renderer a material of its own and returns that same one on later calls, so the edits add up
// on A while B keeps the shared values.
TEST_F(SceneRendering, OwnMaterialsLeaveTheSharedOneAlone) {
    MakeCamera("Eye");
    GameObject* a = MakePrimitive("A", PrimitiveType::Box, {-1, 0, 0}, {0, 1, 0, 1});
    GameObject* b = MakePrimitive("B", PrimitiveType::Box, {1, 0, 0}, {0, 1, 0, 1});
    MeshRenderer* ra = a->GetComponent<MeshRenderer>();
    MeshRenderer* rb = b->GetComponent<MeshRenderer>();
    EXPECT_EQ(ra->SharedMaterial(), rb->SharedMaterial());
    ra->GetMaterial()->SetColor(Material::ColorProperty, {1, 0, 0, 1});
    ra->GetMaterial()->SetTextureOffset("_BumpMap", {0.5f, 0});
    EXPECT_EQ(ra->GetMaterial()->GetColor().r, 1.0f);
    EXPECT_EQ(rb->SharedMaterial()->GetColor().r, 0.0f);
    // Setting an offset is enough to make the property exist on that material.
    EXPECT_TRUE(ra->GetMaterial()->HasProperty("_BumpMap"));
    EXPECT_FALSE(rb->SharedMaterial()->HasProperty("_BumpMap"));
    EXPECT_EQ(ra->GetMaterial()->GetTextureOffset("_BumpMap"), glm::vec2(0.5f, 0));
    Frame();
    EXPECT_NE(Pass("Eye").Find(a)->MaterialData, Pass("Eye").Find(b)->MaterialData);
}

}  // namespace
