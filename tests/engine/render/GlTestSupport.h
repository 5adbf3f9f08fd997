/*
 * Turns a scene built by a test into pixels the test can compare. SetUp makes the window, builds
 * the back end on it and hands that to a scene renderer tied to the scene's loop. A test then
 * places cameras and objects with the helpers and calls Draw, which runs one frame and copies the
 * screen into Picture. At reads pixels from that copy, so it has meaning only after a Draw, and Is
 * compares them within a tolerance.
 */
#pragma once
// A scene fixture drawing with the OpenGL back end into a hidden 160x120 window (software GL through
// SDL's offscreen driver when there is no display); tests skip where no GL context can be made.
#include <epoxy/gl.h>

#include "../scene/SceneTestSupport.h"

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::test {

// Mesa's driver is unloaded at exit, before the leak check, which then cannot name the driver's
// own start-up allocations; keeping it loaded lets tests/lsan.supp name them.
inline void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // A null name cannot be turned into a std::string, so it is replaced by an empty one,
            // which matches nothing below.
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD makes dlopen find only a library that is already loaded, and
            // RTLD_NODELETE marks that library to stay in memory through later dlclose calls.
            if (name.find("_dri.so") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Any value but zero would end the walk at this library.
            return 0;
        },
        nullptr);
}

// Plain ints, so the difference of two channels can go below zero.
struct Rgb {
    int R, G, B;
};

// A derived fixture that overrides TearDown has to call this one too, since the release order
// below depends on it.
class GlPixels : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // SDL chooses its video driver when video starts, so the hint has to be set before the
        // window is made. A display or a driver named in the environment takes precedence.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SdlWindow::Options options;
        options.Width = 160;
        options.Height = 120;
        options.Hidden = true;
        std::string reason;
        Window = SdlWindow::Create(options, &reason);
        // The skip returns from SetUp here, leaving Renderer and Backend null. GoogleTest still
        // runs TearDown after a skip, so TearDown has to work with both unset.
        if (!Window) GTEST_SKIP() << "no OpenGL context can be made here: " << reason;
        // This finds only libraries that are already loaded, so it has to follow the creation of
        // the window and its context.
        KeepGlDriverLoaded();
        Screen::SetResolution(160, 120, false);
        auto backend = std::make_unique<GlRenderBackend>(*Window);
        // Ownership moves to the renderer two lines down; this raw pointer is how Draw still
        // reaches the back end afterwards.
        Backend = backend.get();
        Backend->KeepPictures(true);
        Renderer = std::make_unique<SceneRenderer>(std::move(backend), Loop.get());
        BootEmpty();
    }
    void TearDown() override {
        // Scene objects (and their render textures) go before the context does.
        Loop->Shutdown();
        // The back end was built on a reference to the window, so the renderer that holds it goes
        // first.
        Renderer.reset();
        Window.reset();
        SceneTest::TearDown();
        // The resolution set in SetUp is static state that would otherwise carry over into the
        // next test.
        Screen::Reset();
    }

    Camera* MakeCamera(const char* name, glm::vec3 position, Color background) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        Camera* camera = object->AddComponent<Camera>();
        camera->BackgroundColor = background;
        return camera;
    }
    // Being unlit, the object shows its colour whatever lights the scene has. Each call makes a
    // Material of its own, so changing one object's material leaves the others alone.
    MeshRenderer* MakeUnlit(const char* name, PrimitiveType type, glm::vec3 position, float scale,
                            Color color, std::string texture = {}) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(glm::vec3(scale));
        object->AddComponent<MeshFilter>()->Primitive = type;
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        MaterialSettings settings;
        settings.Color = color;
        settings.Unlit = true;
        settings.MainTexture.path = std::move(texture);
        renderer->SetSharedMaterial(std::make_shared<Material>(settings));
        return renderer;
    }
    // A UI object with its bottom-left corner at `at` pixels (canvas scale 1).
    GameObject* UIAt(GameObject* canvas, const char* name, glm::vec2 at, glm::vec2 size) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetParent(canvas->GetTransform(), false);
        RectTransform* rt = o->AddComponent<RectTransform>();
        // With both anchors in one point, sizeDelta is the whole size rather than an addition to a
        // stretched one. For example, `at` {80, 0} with size {80, 120} covers the right half of
        // the 160x120 screen.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(at);
        return o;
    }
    // x, y in screen pixels from the bottom left.
    Rgb At(int x, int y) {
        // The picture's first row is the top of the screen, so y is flipped. At 160x120, At(0,
        // 119) starts at byte 0 and At(0, 0) at (119 * 160) * 4 = 76160. The caller keeps x and y
        // inside the picture.
        const size_t i = (static_cast<size_t>(Picture.Height - 1 - y) * static_cast<size_t>(Picture.Width) +
                          static_cast<size_t>(x)) *
                         4;
        return {Picture.Pixels[i], Picture.Pixels[i + 1], Picture.Pixels[i + 2]};
    }
    // The width and height are what the picture is expected to measure; they resize nothing. A
    // failed ASSERT here returns from Draw only, and the calling test goes on.
    void Draw(int width = 160, int height = 120) {
        Frame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame made a GL error";
        ASSERT_TRUE(Backend->ReadScreen(Picture));
        ASSERT_EQ(Picture.Width, width);
        ASSERT_EQ(Picture.Height, height);
    }

    // Declared before Renderer, so that plain member destruction also removes the renderer first.
    std::unique_ptr<SdlWindow> Window;
    GlRenderBackend* Backend = nullptr;
    std::unique_ptr<SceneRenderer> Renderer;
    PixelImage Picture;
};

// Each channel is judged by itself and the limit is inclusive: with a tolerance of 2, 100 matches
// 102 but not 103. The result carries both colours, so a failed EXPECT_TRUE prints them.
inline ::testing::AssertionResult Is(Rgb actual, Rgb expected, int tolerance = 2) {
    if (std::abs(actual.R - expected.R) <= tolerance && std::abs(actual.G - expected.G) <= tolerance &&
        std::abs(actual.B - expected.B) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.R << ", " << actual.G << ", " << actual.B << ") vs (" << expected.R << ", "
           << expected.G << ", " << expected.B << ")";
}

}  // namespace engine::test
