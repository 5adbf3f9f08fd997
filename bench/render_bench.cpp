// Frame time of a map of primitive objects drawn at 1280x720 with the OpenGL back end (software
// GL through SDL's offscreen driver when there is no display). Objects of four shapes and four
// materials on a grid, a lit ground, a directional light and fog, seen by one camera. The second
// argument turns the sun's shadows on (the shipped 40 m shadow distance) or off (distance 0); the
// third puts the camera over the grid's near edge (most objects beyond the shadow distance) or
// among the objects at a player's eye height (those within 40 m of view depth cast and receive).
#include <epoxy/gl.h>

#include "engine/app/Application.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "BenchSupport.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"
#include "game/meta/shop/UI_ShopHub.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace engine;

void AddPrimitive(PrimitiveType type, glm::vec3 position, glm::vec3 scale, Color color) {
    GameObject* object = GameObject::Create("Prop");
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetLocalScale(scale);
    object->AddComponent<MeshFilter>()->Primitive = type;
    MaterialSettings settings;
    settings.Color = color;
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Shared(settings));
}

void BM_RenderPrimitives(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SdlWindow::Options options;
    options.Hidden = true;
    std::string reason;
    auto window = SdlWindow::Create(options, &reason);
    if (!window) {
        state.SkipWithError(("no OpenGL context: " + reason).c_str());
        return;
    }
    int drawCalls = 0;
    int casters = 0;
    {
        EngineLoop loop;
        Screen::SetResolution(1280, 720, false);
        auto backend = std::make_unique<GlRenderBackend>(*window);
        GlRenderBackend* gl = backend.get();
        SceneRenderer renderer(std::move(backend), &loop);
        const bool shadows = state.range(1) != 0;
        QualitySettings::SetShadowDistance(shadows ? 40.0f : 0.0f);

        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag(Camera::MainCameraTag);
        const bool inside = state.range(2) != 0;
        eye->GetTransform()->SetPosition(inside ? glm::vec3(0, 1.7f, 6) : glm::vec3(0, 18, -40));
        eye->GetTransform()->SetEulerAngles(inside ? glm::vec3(12, 0, 0) : glm::vec3(28, 0, 0));
        eye->AddComponent<Camera>()->FarClipPlane = 300;
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        RenderEnvironment* env = GameObject::Create("Environment")->AddComponent<RenderEnvironment>();
        env->Fog = true;
        AddPrimitive(PrimitiveType::Box, {0, -0.5f, 20}, {120, 1, 120}, {0.4f, 0.55f, 0.35f, 1});

        const PrimitiveType shapes[4] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                         PrimitiveType::Capsule};
        const Color colors[4] = {
            {0.8f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.8f, 1}, {0.7f, 0.7f, 0.2f, 1}, {0.6f, 0.6f, 0.65f, 1}};
        const int count = static_cast<int>(state.range(0));
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const float spacing = 80.0f / static_cast<float>(side);
        for (int i = 0; i < count; ++i) {
            const float x = (static_cast<float>(i % side) - side / 2.0f) * spacing;
            const float z = static_cast<float>(i / side) * spacing;
            AddPrimitive(shapes[i % 4], {x, 0.5f, z}, glm::vec3(spacing * 0.6f), colors[(i / 4) % 4]);
        }
        loop.RunFrame(1.0f / 60);  // uploads
        glFinish();
        for (auto _ : state) {
            loop.RunFrame(1.0f / 60);
            glFinish();
        }
        drawCalls = gl->LastDrawCalls();
        casters = static_cast<int>(renderer.LastFrame().Passes.front().Shadows.Casters.size());
        // RENDER_BENCH_PICTURES=dir keeps the last frame of each size, to compare pictures.
        if (const char* dir = std::getenv("RENDER_BENCH_PICTURES")) {
            gl->KeepPictures(true);
            loop.RunFrame(1.0f / 60);
            PixelImage picture;
            if (gl->ReadScreen(picture))
                WritePng(std::string(dir) + "/objects-" + std::to_string(count) + (inside ? "-inside" : "") +
                             (shadows ? "-shadows" : "") + ".png",
                         picture);
        }
        QualitySettings::Reset();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["casters"] = casters;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}


// The shipped lobby at 1280x720: alone (0), with the shop hub open at its hard-currency tab, its
// preview camera drawing the turning model into a screen-sized texture (1), and the same hub with
// the preview camera off (2). The preview drawing's cost is the ratio of 1 to 2 (at most 1.5); 1 to
// 0 adds the hub's own screen.
void BM_LobbyShopPreview(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SdlWindow::Options options;
    options.Hidden = true;
    std::string reason;
    auto window = SdlWindow::Create(options, &reason);
    if (!window) {
        state.SkipWithError(("no OpenGL context: " + reason).c_str());
        return;
    }
    const bool preview = state.range(0) != 0;
    const bool cameraOff = state.range(0) == 2;
    bool shown = false;
    {
        EngineLoop loop;
        Screen::SetResolution(1280, 720, false);
        SceneRenderer renderer(std::make_unique<GlRenderBackend>(*window), &loop);
        bench::BootShippedScene(loop, "Lobby", 1.0f / 60);
        for (int i = 0; i < 5; ++i) loop.RunFrame(1.0f / 60);
        if (preview) game::OpenShopHub(game::Facade::Settings().HardShopTabConfig.Get());
        for (int i = 0; i < 60; ++i) loop.RunFrame(1.0f / 60);  // the popup's fade-in
        if (game::UIMain* ui = game::UIMain::Instance(); ui && ui->IsOpen<game::UI_ShopHub>())
            shown = ui->Get<game::UI_ShopHub>()->CurrentShopTabObject() != nullptr;
        if (preview && !shown) {
            state.SkipWithError("the shop hub shows no preview");
            return;
        }
        if (cameraOff)
            game::UIMain::Instance()->Get<game::UI_ShopHub>()->CurrentShopTabObject()->GetGameObject()
                ->GetComponentInChildren<engine::Camera>()->SetEnabled(false);
        glFinish();
        for (auto _ : state) {
            loop.RunFrame(1.0f / 60);
            glFinish();
        }
    }
    state.counters["preview"] = shown ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_LobbyShopPreview)->ArgNames({"preview"})->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderPrimitives)
    ->ArgNames({"objects", "shadows", "inside"})
    ->ArgsProduct({{0, 500, 2000, 5000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
