/*
 * Checks what the renderer leaves out while the headless back end says it reads no frames, and
 * that one readable frame brings the scene and UI drawing back. The tests flip SetReadsFrames, run
 * frames and compare the back end's counters and the box's last-drawn stamp with values taken
 * before the flip. The last test leaves reading on and checks that culling follows a mesh whose
 * vertices are edited in place.
 */
#include "RenderTestSupport.h"

#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using namespace engine::test;

namespace {

using UnreadFrames = RenderTest;

}  // namespace

TEST_F(UnreadFrames, ABackEndThatReadsNoFramesGetsNoneBuiltUntilItReadsAgain) {
    MakeCamera("Eye");
    GameObject* box = MakePrimitive("Box", PrimitiveType::Box, {0, 0, 0});
    GameObject::Create("Canvas")->AddComponent<Canvas>()->GetGameObject()->AddComponent<Image>();
    Frame();
    // Baselines come from a frame known to hold the box and a UI quad, so unchanged values later
    // mean skipped work and not an empty scene.
    const int64_t drawnAt = box->GetComponent<MeshRenderer>()->LastDrawnFrame();
    const int64_t framesDrawn = Headless->FramesDrawn();
    ASSERT_TRUE(Pass("Eye").Draws(box));
    ASSERT_FALSE(Headless->LastFrame().UI.Quads.empty());
    int listenerCalls = 0;
    // Added after the first drawn frame, so the count covers only the frames below: 0 while
    // unread, then 1.
    Renderer->DrawUI.Add([&](UIDrawList&) { ++listenerCalls; });

    Headless->SetReadsFrames(false);
    Frame();
    Frame();
    EXPECT_EQ(Headless->FramesDrawn(), framesDrawn);
    EXPECT_EQ(box->GetComponent<MeshRenderer>()->LastDrawnFrame(), drawnAt);
    EXPECT_EQ(listenerCalls, 0);

    Headless->SetReadsFrames(true);
    Frame();
    EXPECT_EQ(Headless->FramesDrawn(), framesDrawn + 1);
    EXPECT_EQ(box->GetComponent<MeshRenderer>()->LastDrawnFrame(), Time::FrameCount());
    EXPECT_TRUE(Pass("Eye").Draws(box));
    EXPECT_EQ(listenerCalls, 1);
}

TEST_F(UnreadFrames, ACameraDrawnOnDemandStillDrawsWhileFramesAreUnread) {
    MakeCamera("Eye");
    Camera* shop = MakeCamera("Shop", {100, 0, -5});
    shop->TargetTexture = std::make_shared<RenderTexture>(32, 32);
    // Disabled, so the explicit Render() below is what produces the single on-demand pass.
    shop->SetEnabled(false);
    GameObject* item = MakePrimitive("Item", PrimitiveType::Sphere, {100, 0, 0});
    Headless->SetReadsFrames(false);
    Frame();
    shop->Render();
    ASSERT_EQ(Headless->OnDemandPasses().size(), 1u);
    EXPECT_TRUE(Headless->OnDemandPasses()[0].Draws(item));
}

TEST_F(UnreadFrames, CullingFollowsARunTimeMeshWhoseVerticesMoveOnceItIsMarkedChanged) {
    MakeCamera("Eye");
    GameObject* object = GameObject::Create("Sheet");
    Mesh* mesh = object->AddComponent<MeshFilter>()->GetMesh();
    object->AddComponent<MeshRenderer>();
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh->triangles = {0, 1, 2};
    mesh->MarkChanged();
    Frame();
    ASSERT_TRUE(Pass("Eye").Draws(object));
    // Moved far to the side: the cached bounds give way to the new ones.
    for (glm::vec3& v : mesh->vertices) v.x += 500.0f;
    mesh->MarkChanged();
    Frame();
    EXPECT_FALSE(Pass("Eye").Draws(object));
    for (glm::vec3& v : mesh->vertices) v.x -= 500.0f;
    mesh->MarkChanged();
    Frame();
    EXPECT_TRUE(Pass("Eye").Draws(object));
}
