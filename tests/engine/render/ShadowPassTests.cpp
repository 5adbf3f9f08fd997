// What a pass says about the sun's shadows, read from the headless back end: which objects cast,
// which draws read the shadow map, and that a pass takes the shadow distance of the moment it
// is built.
#include "RenderTestSupport.h"

#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

using namespace engine;
using namespace engine::test;

namespace {

class ShadowPass : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        QualitySettings::SetShadowDistance(40.0f);
        // Eye height over a wide ground, looking along +Z; the sun comes down and forward.
        Eye = MakeCamera("Eye", {0, 1.7f, 0});
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform()->SetEulerAngles({50, 0, 0});
        sun->AddComponent<Light>();
        Ground = MakeLit("Ground", PrimitiveType::Box, {0, -0.5f, 0}, {200, 1, 200});
    }
    void TearDown() override {
        QualitySettings::Reset();
        RenderTest::TearDown();
    }
    GameObject* MakeLit(const char* name, PrimitiveType type, glm::vec3 position,
                        glm::vec3 scale = glm::vec3(1), float alpha = 1.0f, bool casts = true) {
        GameObject* object = MakePrimitive(name, type, position, {0.5f, 0.5f, 0.5f, alpha});
        object->GetTransform()->SetLocalScale(scale);
        MaterialSettings settings;
        settings.Color = {0.5f, 0.5f, 0.5f, alpha};
        settings.CastShadows = casts;
        object->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Shared(settings));
        return object;
    }
    Camera* Eye = nullptr;
    GameObject* Ground = nullptr;
};

TEST_F(ShadowPass, OpaqueMeshesCastUnlessTheirMaterialOptsOutOrTheirShadowCannotReachTheView) {
    struct Case {
        GameObject* Object;
        bool Casts;
        bool Drawn;
    };
    const Case cases[] = {
        {MakeLit("Crate", PrimitiveType::Box, {1, 0.5f, 6}), true, true},
        {MakeLit("Glass", PrimitiveType::Box, {-1, 0.5f, 6}, glm::vec3(1), 0.5f), false, true},
        {MakeLit("Print", PrimitiveType::Quad, {0, 0.01f, 4}, glm::vec3(1), 1.0f, false), false, true},
        // Above and behind the eye: not in view, but the sun throws its shadow ahead.
        {MakeLit("Balloon", PrimitiveType::Sphere, {0, 12, -2}), true, false},
        // Past the shadow distance, with its shadow going farther still.
        {MakeLit("Far", PrimitiveType::Box, {0, 0.5f, 80}), false, true},
        {Ground, true, true},
    };
    GameObject* smoke = GameObject::Create("Smoke");
    smoke->GetTransform()->SetPosition({0, 1, 5});
    smoke->AddComponent<ParticleSystem>();
    Frame();
    const CameraPass& pass = Pass("Eye");
    EXPECT_TRUE(pass.Shadows.Enabled);
    for (const Case& c : cases) {
        EXPECT_EQ(pass.Shadows.Casts(c.Object), c.Casts) << c.Object->Name();
        EXPECT_EQ(pass.Draws(c.Object), c.Drawn) << c.Object->Name();
    }
    EXPECT_FALSE(pass.Shadows.Casts(smoke));
    EXPECT_FALSE(smoke->GetComponent<ParticleSystem>()->SharedMaterial()->CastShadows);
    // Round primitives cast in their low-detail shape; equal meshes sit together for one batch.
    for (const ShadowCaster& caster : pass.Shadows.Casters) {
        if (caster.Object == cases[3].Object->Id()) {
            EXPECT_EQ(caster.MeshData, Mesh::Primitive(PrimitiveType::Sphere, PrimitiveDetail::Low));
        }
    }
    std::vector<const Mesh*> runs;
    for (const ShadowCaster& caster : pass.Shadows.Casters)
        if (runs.empty() || runs.back() != caster.MeshData.get()) runs.push_back(caster.MeshData.get());
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(std::adjacent_find(runs.begin(), runs.end()), runs.end());
}

// Round primitives draw coarser as they cover fewer pixels (320x180 here: a 1 m ball is about 48
// px across at 3.2 m, 16 px at 9.7 m and 12 px at 13 m); they cast no finer than the low shape,
// and a tiny one or a dot casts the very shape it draws.
TEST_F(ShadowPass, RoundPrimitivesDrawAndCastCoarserAsTheyCoverFewerPixels) {
    struct Case {
        const char* Name;
        glm::vec3 At;
        PrimitiveDetail Drawn;
        PrimitiveDetail Cast;
    };
    const Case cases[] = {
        {"Near", {-1, 1.7f, 2.5f}, PrimitiveDetail::Full, PrimitiveDetail::Low},
        {"Middle", {1, 1.7f, 6.0f}, PrimitiveDetail::Low, PrimitiveDetail::Low},
        {"Far", {0, 1.7f, 11.0f}, PrimitiveDetail::Tiny, PrimitiveDetail::Tiny},
        {"Farthest", {0.5f, 1.7f, 25.0f}, PrimitiveDetail::Dot, PrimitiveDetail::Dot},
    };
    std::vector<GameObject*> balls;
    for (const Case& c : cases) balls.push_back(MakeLit(c.Name, PrimitiveType::Sphere, c.At));
    Frame();
    const CameraPass& pass = Pass("Eye");
    for (size_t i = 0; i < balls.size(); ++i) {
        const MeshDraw* draw = pass.Find(balls[i]);
        ASSERT_NE(draw, nullptr) << cases[i].Name;
        EXPECT_EQ(draw->MeshData, Mesh::Primitive(PrimitiveType::Sphere, cases[i].Drawn)) << cases[i].Name;
        const auto caster = std::find_if(pass.Shadows.Casters.begin(), pass.Shadows.Casters.end(),
                                         [&](const ShadowCaster& c) { return c.Object == balls[i]->Id(); });
        ASSERT_NE(caster, pass.Shadows.Casters.end()) << cases[i].Name;
        EXPECT_EQ(caster->MeshData, Mesh::Primitive(PrimitiveType::Sphere, cases[i].Cast)) << cases[i].Name;
    }
}

TEST_F(ShadowPass, OnlyDrawsThatReachIntoTheShadowDistanceReadTheMap) {
    GameObject* near = MakeLit("Near", PrimitiveType::Box, {0, 0.5f, 10});
    GameObject* far = MakeLit("Far", PrimitiveType::Box, {0, 0.5f, 90});
    Frame();
    const CameraPass& pass = Pass("Eye");
    ASSERT_TRUE(pass.Draws(far));
    EXPECT_TRUE(pass.Find(near)->ReceivesShadows);
    EXPECT_TRUE(pass.Find(Ground)->ReceivesShadows);
    EXPECT_FALSE(pass.Find(far)->ReceivesShadows);
    // The distance ends the shadows and the map covers a view depth of 40 m in 1024 texels.
    EXPECT_FLOAT_EQ(pass.Shadows.Distance, 40.0f);
    EXPECT_EQ(pass.Shadows.Resolution, QualitySettings::ShadowResolution());
    EXPECT_GT(pass.Shadows.TexelSize * pass.Shadows.Resolution, 80.0f);
}

TEST_F(ShadowPass, APassTakesTheShadowDistanceOfTheMomentItIsBuilt) {
    GameObject* crate = MakeLit("Crate", PrimitiveType::Box, {0, 0.5f, 6});
    Camera* look = MakeCamera("Look", {0, 1.7f, 0});
    look->TargetTexture = std::make_shared<RenderTexture>(64, 64);
    look->SetEnabled(false);
    Rec(GameObject::Create("Portal"), "Portal")->OnLateUpdateDo = [&](Recorder&) {
        const float kept = QualitySettings::ShadowDistance();
        QualitySettings::SetShadowDistance(0.0f);
        look->Render();
        QualitySettings::SetShadowDistance(kept);
    };
    Frame();
    ASSERT_EQ(Headless->OnDemandPasses().size(), 1u);
    const CameraPass& onDemand = Headless->OnDemandPasses()[0];
    EXPECT_TRUE(onDemand.Draws(crate));
    EXPECT_FALSE(onDemand.Shadows.Enabled);
    EXPECT_TRUE(onDemand.Shadows.Casters.empty());
    EXPECT_FALSE(onDemand.Find(crate)->ReceivesShadows);
    EXPECT_TRUE(Pass("Eye").Shadows.Enabled);
    EXPECT_TRUE(Pass("Eye").Shadows.Casts(crate));

    // Without a light, or with the distance at 0, no pass has shadows.
    QualitySettings::SetShadowDistance(0.0f);
    Frame();
    EXPECT_FALSE(Pass("Eye").Shadows.Enabled);
    QualitySettings::SetShadowDistance(40.0f);
    GameObject::Find("Sun")->SetActive(false);
    Frame();
    EXPECT_FALSE(Pass("Eye").Shadows.Enabled);
    EXPECT_TRUE(Pass("Eye").Shadows.Casters.empty());
}

}  // namespace
