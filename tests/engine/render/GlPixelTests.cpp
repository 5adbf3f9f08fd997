// Draws a small scene with the OpenGL back end (software GL through SDL's offscreen driver when
// there is no display) and checks colours at known pixels.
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

#include "engine/content/Content.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>

#include <cstdlib>

using namespace engine;
using namespace engine::test;

namespace {

// Mesa's driver is unloaded at exit, before the leak check, which then cannot name the driver's
// own start-up allocations; keeping it loaded lets tests/lsan.supp name them.
void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

struct Rgb {
    int R, G, B;
};

class GlPixels : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SdlWindow::Options options;
        options.Width = 160;
        options.Height = 120;
        options.Hidden = true;
        std::string reason;
        Window = SdlWindow::Create(options, &reason);
        if (!Window) GTEST_SKIP() << "no OpenGL context can be made here: " << reason;
        KeepGlDriverLoaded();
        Screen::SetResolution(160, 120, false);
        auto backend = std::make_unique<GlRenderBackend>(*Window);
        Backend = backend.get();
        Backend->KeepPictures(true);
        Renderer = std::make_unique<SceneRenderer>(std::move(backend), Loop.get());
        BootEmpty();
    }
    void TearDown() override {
        // Scene objects (and their render textures) go before the context does.
        Loop->Shutdown();
        Renderer.reset();
        Window.reset();
        SceneTest::TearDown();
        Screen::Reset();
    }

    Camera* MakeCamera(const char* name, glm::vec3 position, Color background) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        Camera* camera = object->AddComponent<Camera>();
        camera->BackgroundColor = background;
        return camera;
    }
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
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(at);
        return o;
    }
    // x, y in screen pixels from the bottom left.
    Rgb At(int x, int y) {
        const size_t i = (static_cast<size_t>(Picture.Height - 1 - y) * static_cast<size_t>(Picture.Width) +
                          static_cast<size_t>(x)) *
                         4;
        return {Picture.Pixels[i], Picture.Pixels[i + 1], Picture.Pixels[i + 2]};
    }
    void Draw(int width = 160, int height = 120) {
        Frame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame made a GL error";
        ASSERT_TRUE(Backend->ReadScreen(Picture));
        ASSERT_EQ(Picture.Width, width);
        ASSERT_EQ(Picture.Height, height);
    }

    std::unique_ptr<SdlWindow> Window;
    GlRenderBackend* Backend = nullptr;
    std::unique_ptr<SceneRenderer> Renderer;
    PixelImage Picture;
};

::testing::AssertionResult Is(Rgb actual, Rgb expected, int tolerance = 2) {
    if (std::abs(actual.R - expected.R) <= tolerance && std::abs(actual.G - expected.G) <= tolerance &&
        std::abs(actual.B - expected.B) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.R << ", " << actual.G << ", " << actual.B << ") vs (" << expected.R << ", "
           << expected.G << ", " << expected.B << ")";
}

TEST_F(GlPixels, ObjectsClearColourUiOnTopAndARenderTextureThroughARawImage) {
    MakeCamera("Eye", {0, 0, -10}, {0, 0, 1, 1});
    // A 2 m box straight ahead fills the middle; a small one to the left and up sits there.
    MakeUnlit("Box", PrimitiveType::Box, {0, 0, 0}, 2.0f, {1, 0, 0, 1});
    MakeUnlit("Marker", PrimitiveType::Box, {-4, 2.5f, 0}, 1.0f, {0, 1, 0, 1});

    // A second camera draws into a texture: yellow background, a white ball in the middle.
    Camera* preview = MakeCamera("Preview", {100, 0, -3}, {1, 1, 0, 1});
    preview->TargetTexture = std::make_shared<RenderTexture>(32, 32);
    MakeUnlit("Ball", PrimitiveType::Sphere, {100, 0, 0}, 1.0f, {1, 1, 1, 1});

    // The UI: an image and a raw image showing that texture, on a screen canvas.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    UIAt(canvas, "Image", {0, 0}, {20, 20})->AddComponent<Image>();
    UIAt(canvas, "Preview", {120, 80}, {40, 40})->AddComponent<RawImage>()->renderTexture =
        preview->TargetTexture;
    Draw();
    EXPECT_TRUE(Is(At(80, 60), {255, 0, 0}));   // the box
    EXPECT_TRUE(Is(At(60, 100), {0, 0, 255}));  // the clear colour
    // The marker's centre: 4 m left and 2.5 m up at 10 m, projected.
    const float pixelsPerMetre = 60.0f / (std::tan(glm::radians(30.0f)) * 10.0f);
    EXPECT_TRUE(
        Is(At(static_cast<int>(80 - 4 * pixelsPerMetre), static_cast<int>(60 + 2.5f * pixelsPerMetre)),
           {0, 255, 0}));
    EXPECT_TRUE(Is(At(10, 10), {255, 255, 255}));    // the UI image, over the clear colour
    EXPECT_TRUE(Is(At(140, 100), {255, 255, 255}));  // the ball in the middle of the raw image
    EXPECT_TRUE(Is(At(122, 82), {255, 255, 0}));     // its texture's background at the corner
}

TEST_F(GlPixels, AMaterialShowsARenderTextureAndAMissingImageIsMagenta) {
    MakeCamera("Eye", {0, 0, -10}, {0, 0, 0, 1});
    Camera* mirror = MakeCamera("Mirror", {-100, 0, -3}, {0, 1, 1, 1});
    mirror->TargetTexture = std::make_shared<RenderTexture>(16, 16);
    MeshRenderer* screen = MakeUnlit("Screen", PrimitiveType::Quad, {-2, 0, 0}, 3.0f, {1, 1, 1, 1});
    screen->SharedMaterial()->SetTexture(Material::MainTextureProperty, mirror->TargetTexture);
    LogCapture capture;
    MakeUnlit("Missing", PrimitiveType::Box, {2.5f, 0, 0}, 2.0f, {1, 1, 1, 1}, "Images/NoSuchImage.png");
    Draw();
    Draw();  // the texture is drawn before the screen camera in every frame
    const float pixelsPerMetre = 60.0f / (std::tan(glm::radians(30.0f)) * 10.0f);
    EXPECT_TRUE(Is(At(static_cast<int>(80 - 2 * pixelsPerMetre), 60), {0, 255, 255}));
    EXPECT_TRUE(Is(At(static_cast<int>(80 + 2.5f * pixelsPerMetre), 60), {255, 0, 255}));
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);  // once, not every frame
}

TEST_F(GlPixels, ALitObjectIsDarkerAwayFromTheLight) {
    MakeCamera("Eye", {0, 0, -10}, {0, 0, 0, 1});
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({0, 90, 0});  // shines towards +X
    sun->AddComponent<Light>();
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform()->SetLocalScale(glm::vec3(6.0f));
    ball->AddComponent<MeshFilter>()->Primitive = PrimitiveType::Sphere;
    ball->AddComponent<MeshRenderer>();
    Draw();
    // The left side faces the light (which travels to +X); the right side only gets ambient.
    const Rgb lit = At(80 - 25, 60), dark = At(80 + 25, 60);
    EXPECT_GT(lit.R, dark.R + 60);
    EXPECT_GT(dark.R, 40);  // ambient light
}

TEST_F(GlPixels, ALoweredResolutionDrawsFewerPixelsOfTheSameView) {
    MakeCamera("Eye", {0, 0, -10}, {0, 0, 1, 1});
    MakeUnlit("Box", PrimitiveType::Box, {0, 0, 0}, 2.0f, {1, 0, 0, 1});
    Screen::SetResolution(80, 60, true);  // half of the window each way
    Draw(80, 60);
    EXPECT_TRUE(Is(At(40, 30), {255, 0, 0}));
    EXPECT_TRUE(Is(At(30, 50), {0, 0, 255}));
    // The box spans the same share of the picture as at full size.
    const float half = 30.0f / (std::tan(glm::radians(30.0f)) * 9.0f);  // its near face, 9 m away
    EXPECT_TRUE(Is(At(40 + static_cast<int>(half) - 2, 30), {255, 0, 0}));
    EXPECT_TRUE(Is(At(40 + static_cast<int>(half) + 2, 30), {0, 0, 255}));
}

TEST_F(GlPixels, ContentImagesAndSpritesOfASheetShowTheirPixels) {
    // A sheet of two pixels, red then green, in a content folder of its own.
    char pattern[] = "/tmp/sandbox-images-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/Images");
    const uint8_t sheet[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(stbi_write_png((root + "/Images/Sheet.png").c_str(), 2, 1, 4, sheet, 8));
    const std::string oldRoot = Content::Root();
    Content::SetRoot(root);
    MakeCamera("Eye", {0, 0, -10}, {0, 0, 0, 1});
    MeshRenderer* wall =
        MakeUnlit("Wall", PrimitiveType::Quad, {0, 0, 0}, 20.0f, {1, 1, 1, 1}, "Images/Sheet.png");
    wall->SharedMaterial()->SetTextureScale(Material::MainTextureProperty, {0.5f, 1.0f});  // the left half
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Image* icon = UIAt(canvas, "Icon", {10, 10}, {20, 20})->AddComponent<Image>();
    icon->sprite.path = "Images/Sheet.png";
    icon->sprite.rect = SpriteRect{1, 0, 1, 1};  // the green pixel
    Draw();
    Content::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
    // Images are filtered: the middle of each texel is its own colour.
    EXPECT_TRUE(Is(At(80, 60), {255, 0, 0}, 12));
    EXPECT_TRUE(Is(At(20, 20), {0, 255, 0}, 12));
}

TEST_F(GlPixels, AShippedSpriteBlendsByItsAlphaAndTakesTheImageColour) {
    const std::string oldRoot = Content::Root();
    Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    MakeCamera("Eye", {0, 0, -10}, {0, 0, 1, 1});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // The joystick ring, 100 px across, tinted red, over the blue clear colour.
    Image* ring = UIAt(canvas, "Ring", {30, 10}, {100, 100})->AddComponent<Image>();
    ring->sprite.path = "UI/Sprites/joystick_ring.png";
    ring->color = {1, 0, 0, 1};
    Draw();
    Content::SetRoot(oldRoot);
    const Rgb centre = At(80, 60), rim = At(80 + 46, 60), corner = At(31, 11);
    EXPECT_TRUE(Is(rim, {255, 0, 0}, 16));      // the opaque ring
    EXPECT_TRUE(Is(corner, {0, 0, 255}, 2));    // nothing drawn outside the ring
    // The inner disc lets most of the blue through and adds a little red.
    EXPECT_GT(centre.R, 30);
    EXPECT_LT(centre.R, 90);
    EXPECT_GT(centre.B, 160);
    EXPECT_EQ(centre.G, 0);
}

}  // namespace
