// A portal's surface as the headless back end records it, and a camera drawn on demand while its
// object is inactive (as portals keep their look cameras).
#include "RenderTestSupport.h"

#include "engine/render/RenderTexture.h"

#include <memory>

using namespace engine;
using namespace engine::test;

namespace {

using PortalSurfaces = RenderTest;

TEST_F(PortalSurfaces, ACameraOnAnInactiveObjectDrawsWhenAskedAndNeverByItself) {
    MakeCamera("Eye", {0, 1, -5});
    GameObject* crate = MakePrimitive("Crate", PrimitiveType::Box, {0, 1, 3});
    // Stands at z -2 while Eye stands at -5, so the position check at the end tells which camera
    // the pass was drawn from.
    Camera* look = MakeCamera("Look", {0, 1, -2});
    look->GetGameObject()->SetTag("Untagged");
    look->TargetTexture = std::make_shared<RenderTexture>(64, 32);
    // Switched off before the first frame, so no frame has a chance to draw this camera by itself.
    look->GetGameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(Headless->LastFrame().FindPass("Look"), nullptr) << "not a pass of the frame";
    // Passes asked for through Render are kept in a list apart from the frame's own, and the frame
    // alone must leave that list empty.
    EXPECT_TRUE(Headless->OnDemandPasses().empty());
    look->Render();
    // Stops the test before the first element of an empty list would be read.
    ASSERT_EQ(Headless->OnDemandPasses().size(), 1u);
    const CameraPass& pass = Headless->OnDemandPasses()[0];
    EXPECT_EQ(pass.CameraName, "Look");
    EXPECT_EQ(pass.TargetId, look->TargetTexture->Id());
    EXPECT_EQ(pass.TargetWidth, 64);
    EXPECT_TRUE(pass.Draws(crate));
    // Drawn from where the inactive camera stands.
    EXPECT_NEAR(pass.CameraPosition.z, -2.0f, 1e-5f);
}

TEST_F(PortalSurfaces, APortalMaterialIsRecordedWithItsPictureAndVertexColours) {
    MakeCamera("Eye", {0, 0, -5});
    // An ordinary quad in the same frame, checked at the end to show that the portal mode stays
    // with the surface's own material.
    GameObject* plain = MakePrimitive("Plain", PrimitiveType::Quad, {-1, 0, 0});
    GameObject* surface = MakePrimitive("Surface", PrimitiveType::Quad, {1, 0, 0});
    MaterialSettings settings;
    settings.Unlit = true;
    settings.PortalSurface = true;
    auto* renderer = surface->GetComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Material::Shared(settings));
    auto picture = std::make_shared<RenderTexture>(32, 18);
    renderer->GetMaterial()->SetTexture(Material::MainTextureProperty, picture);
    Mesh* mesh = surface->GetComponent<MeshFilter>()->GetMesh();
    // One colour per vertex, with a negative y that would come back as 0 if colours were clamped
    // to 0..1 on the way to the recorded draw.
    mesh->colors.assign(mesh->vertices.size(), glm::vec4(0.05f, -0.05f, 1, 1));
    // The colours were written straight into the array, which by itself tells the mesh nothing, so
    // the change is announced.
    mesh->MarkChanged();
    Frame();
    // Looked up by object, as the pass also holds the plain quad.
    const MeshDraw* drawn = Pass("Eye").Find(surface);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->MaterialData->PortalSurface);
    EXPECT_EQ(drawn->MaterialData->MainTexture().Render, picture);
    // The sizes have to agree before the first colour is read below.
    ASSERT_EQ(drawn->MeshData->colors.size(), drawn->MeshData->vertices.size());
    EXPECT_FLOAT_EQ(drawn->MeshData->colors[0].y, -0.05f) << "negative ripples survive";
    EXPECT_FALSE(Pass("Eye").Find(plain)->MaterialData->PortalSurface);
    // Equal settings apart from the mode are different shared materials.
    MaterialSettings other = settings;
    other.PortalSurface = false;
    // If the mode were left out when shared materials are matched, an ordinary unlit object could
    // be given the portal material.
    EXPECT_NE(Material::Shared(settings), Material::Shared(other));
}

}  // namespace
