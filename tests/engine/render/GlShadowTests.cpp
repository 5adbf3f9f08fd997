// The sun's shadows drawn with the OpenGL back end: a 2 m box on a lit floor under a light that
// comes down at 45° towards +X, seen from in front and above (the box's middle 9 to 10 m away). The left half
// of the screen is the main camera; the right half shows, through a raw image, a second camera with the same
// view that a component draws on demand in every frame's late update (as portals draw theirs). Every floor
// pixel of both halves is sorted by where its point lies against the box's shadow, worked out
// from the geometry: inside it, outside it, or within the filter's width of its edge (a few
// texels of the shadow map, and the 2x2 pixel quad whose pixels share their reads).
#include "GlTestSupport.h"

#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace engine::test;

namespace {

constexpr glm::vec3 kEye{0, 6, -6};
constexpr float kBoxSize = 2.0f;
// Farther from the shadow's edge than this, a floor point is fully in or out of the shadow: the
// filter reaches about a texel (3 cm here) each way and the surfaces are read a texel off.
constexpr float kEdge = 0.15f;
// Colour steps between evenly lit floor pixels, and the least step from lit to shadowed.
constexpr int kEven = 3;
constexpr int kShadowStep = 60;

struct ShadowCase {
    const char* Name;
    float ShadowDistance;
    glm::vec3 BoxAt;  // the box's centre; it stands on the floor
    bool BoxCasts;
    std::optional<float> SecondCameraDistance;  // set only while the second camera draws
    bool MainShadowed;
    bool SecondShadowed;
};

void PrintTo(const ShadowCase& c, std::ostream* out) {
    *out << c.Name;
}

enum class Spot { Box, Beyond, Inside, Edge, Outside };

struct Scene {
    Camera* Main = nullptr;
    glm::vec3 BoxAt{0.0f};
};

int Brightness(Rgb c) {
    return std::max({c.R, c.G, c.B});
}

// Where the floor point on the ray through a pixel of the main camera lies against the shadow;
// Box when the box is in the way. The light travels along (1, -1, 0)/√2, so the box throws its
// shadow 2 m towards +X: x from its left side to 2 m past its right side, z across its width.
Spot FloorSpot(const Scene& scene, int x, int y, bool boxHides) {
    const Ray ray = scene.Main->ScreenPointToRay({x + 0.5f, y + 0.5f, 0.0f});
    if (ray.Direction.y >= 0.0f) return Spot::Beyond;
    const float toFloor = -ray.Origin.y / ray.Direction.y;
    const glm::vec3 lo = scene.BoxAt - glm::vec3(kBoxSize * 0.5f),
                    hi = scene.BoxAt + glm::vec3(kBoxSize * 0.5f);
    float enter = 0.0f, leave = toFloor;
    for (int axis = 0; axis < 3; ++axis) {
        const float inverse = 1.0f / ray.Direction[axis];
        float a = (lo[axis] - ray.Origin[axis]) * inverse, b = (hi[axis] - ray.Origin[axis]) * inverse;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    if (boxHides && enter <= leave) return Spot::Box;
    const glm::vec3 p = ray.GetPoint(toFloor);
    if (std::abs(p.x) > 20.0f || std::abs(p.z) > 20.0f) return Spot::Beyond;
    const float x0 = lo.x, x1 = hi.x + kBoxSize, z0 = lo.z, z1 = hi.z;
    if (p.x > x0 + kEdge && p.x < x1 - kEdge && p.z > z0 + kEdge && p.z < z1 - kEdge) return Spot::Inside;
    if (p.x < x0 - kEdge || p.x > x1 + kEdge || p.z < z0 - kEdge || p.z > z1 + kEdge) return Spot::Outside;
    return Spot::Edge;
}

// A floor pixel's place against the shadow. The four pixels of a 2x2 quad share their reads of
// the shadow map, so a pixel is wholly in or out only when its quad's floor points all are.
Spot SpotOf(const Scene& scene, int x, int y) {
    const Spot own = FloorSpot(scene, x, y, true);
    if (own == Spot::Box || own == Spot::Beyond) return own;
    const int qx = x & ~1, qy = y & ~1;
    Spot shared = FloorSpot(scene, qx, qy, false);
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
        if (FloorSpot(scene, qx + dx, qy + dy, false) != shared) shared = Spot::Edge;
    return shared == Spot::Beyond ? Spot::Edge : shared;
}

class GlShadows : public GlPixels, public ::testing::WithParamInterface<ShadowCase> {
protected:
    void TearDown() override {
        QualitySettings::Reset();
        GlPixels::TearDown();
    }

    MeshRenderer* MakeLit(const char* name, glm::vec3 position, glm::vec3 scale, Color color, bool casts) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(scale);
        object->AddComponent<MeshFilter>()->Primitive = PrimitiveType::Box;
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        MaterialSettings settings;
        settings.Color = color;
        settings.CastShadows = casts;
        renderer->SetSharedMaterial(std::make_shared<Material>(settings));
        return renderer;
    }

    Camera* MakeViewCamera(const char* name) {
        Camera* camera = MakeCamera(name, kEye, {0, 0, 0, 1});
        // Looking at the floor 2 m past the origin.
        camera->GetTransform()->SetEulerAngles({glm::degrees(std::atan2(6.0f, 8.0f)), 0, 0});
        return camera;
    }

    // Checks the floor pixels of one half of the screen (`offset` 0 or 80) against the shadow.
    void CheckHalf(const Scene& scene, int offset, bool shadowed, const char* half) {
        std::vector<Rgb> lit, dark;
        std::ostringstream problems;
        int mismatches = 0, inside = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 80; ++x) {
                const Spot spot = SpotOf(scene, x, y);
                if (spot == Spot::Box || spot == Spot::Beyond) continue;
                const Rgb c = At(offset + x, y);
                if (spot == Spot::Inside) ++inside;
                if (shadowed && spot == Spot::Inside) dark.push_back(c);
                if (!shadowed || spot == Spot::Outside) lit.push_back(c);
            }
        ASSERT_GT(lit.size(), 2000u) << half << ": the view shows too little floor to judge";
        ASSERT_GT(inside, 100) << half << ": the view shows too little of where the shadow falls to judge";
        const Rgb reference = lit.front();
        for (const Rgb& c : lit)
            if (!Is(c, reference, kEven) && mismatches++ < 3)
                problems << " lit floor (" << c.R << ", " << c.G << ", " << c.B << ") vs (" << reference.R
                         << ", " << reference.G << ", " << reference.B << ");";
        if (shadowed) {
            for (const Rgb& c : dark)
                if ((Brightness(reference) - Brightness(c) < kShadowStep || !Is(c, dark.front(), kEven)) &&
                    mismatches++ < 6)
                    problems << " shadowed floor (" << c.R << ", " << c.G << ", " << c.B << ");";
        }
        EXPECT_EQ(mismatches, 0) << half << ":" << problems.str();
    }
};

TEST_P(GlShadows, TheSunsShadowFallsWhereTheGeometrySaysAndOnlyWithinTheShadowDistance) {
    const ShadowCase& c = GetParam();
    QualitySettings::SetShadowDistance(c.ShadowDistance);
    Scene scene;
    scene.BoxAt = c.BoxAt;
    scene.Main = MakeViewCamera("Eye");
    scene.Main->Rect = {0.0f, 0.0f, 0.5f, 1.0f};
    Camera* second = MakeViewCamera("Second");
    second->TargetTexture = std::make_shared<RenderTexture>(80, 120);
    second->SetEnabled(false);  // drawn only on demand

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({45, 90, 0});
    Light* light = sun->AddComponent<Light>();
    light->Intensity = 0.6f;
    RenderEnvironment* environment = GameObject::Create("Environment")->AddComponent<RenderEnvironment>();
    environment->AmbientColor = {0.25f, 0.25f, 0.25f, 1};
    MakeLit("Floor", {0, -0.5f, 0}, {40, 1, 40}, {1, 1, 1, 1}, true);
    MakeLit("Box", c.BoxAt, glm::vec3(kBoxSize), {0.9f, 0.3f, 0.2f, 1}, c.BoxCasts);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    UIAt(canvas, "Second", {80, 0}, {80, 120})->AddComponent<RawImage>()->renderTexture =
        second->TargetTexture;

    Rec(GameObject::Create("Drawer"), "Drawer")->OnLateUpdateDo = [&](Recorder&) {
        const float kept = QualitySettings::ShadowDistance();
        if (c.SecondCameraDistance) QualitySettings::SetShadowDistance(*c.SecondCameraDistance);
        second->Render();
        QualitySettings::SetShadowDistance(kept);
    };
    Draw();
    EXPECT_EQ(QualitySettings::ShadowDistance(), c.ShadowDistance);
    CheckHalf(scene, 0, c.MainShadowed, "main camera");
    CheckHalf(scene, 80, c.SecondShadowed, "second camera");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlShadows,
    ::testing::Values(
        ShadowCase{"ABoxDarkensTheFloorBesideItAwayFromTheLight", 20, {0, 1, 2}, true, {}, true, true},
        ShadowCase{"AShadowDistanceOfZeroLightsTheFloorEvenly", 0, {0, 1, 2}, true, {}, false, false},
        ShadowCase{"AnObjectBeyondTheShadowDistanceCastsNothing", 5, {0, 1, 2}, true, {}, false, false},
        ShadowCase{"AMaterialThatDoesNotCastLeavesNoShadow", 20, {0, 1, 2}, false, {}, false, false},
        ShadowCase{"ZeroForASecondCameraAndBackWithinTheFrame", 20, {0, 1, 2}, true, 0.0f, true, false}),
    [](const ::testing::TestParamInfo<ShadowCase>& info) { return std::string(info.param.Name); });

}  // namespace
