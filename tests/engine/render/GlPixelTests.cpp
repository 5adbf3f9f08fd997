// Draws a small scene with the OpenGL back end (software GL through SDL's offscreen driver when
// there is no display) and checks colours at known pixels.
#include "GlTestSupport.h"

#include "engine/content/Content.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;
using namespace engine::test;

namespace {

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

TEST_F(GlPixels, APortalSurfaceShowsItsPictureWhereTheScreenIsShiftedByItsVertexColours) {
    // The picture: a red box left and a blue box right of a green view, taken from far away by a
    // camera that stands and looks like the eye, so that it lines up with the screen.
    MakeCamera("Eye", {0, 0, -10}, {0, 0, 0, 1});
    Camera* look = MakeCamera("Look", {100, 0, -10}, {0, 1, 0, 1});
    look->TargetTexture = std::make_shared<RenderTexture>(160, 120);
    MakeUnlit("Red", PrimitiveType::Box, {98, 0, 0}, 1.0f, {1, 0, 0, 1});
    MakeUnlit("Blue", PrimitiveType::Box, {102, 0, 0}, 1.0f, {0, 0, 1, 1});
    MeshRenderer* surface = MakeUnlit("Surface", PrimitiveType::Quad, {0, 0, 0}, 10.0f, {1, 1, 1, 1});
    MaterialSettings portal;
    portal.Unlit = true;
    portal.PortalSurface = true;
    surface->SetSharedMaterial(std::make_shared<Material>(portal));
    surface->SharedMaterial()->SetTexture(Material::MainTextureProperty, look->TargetTexture);
    Mesh* mesh = surface->GetComponent<MeshFilter>()->GetMesh();
    const float pixelsPerMetre = 60.0f / (std::tan(glm::radians(30.0f)) * 10.0f);
    const int red = static_cast<int>(80 - 2 * pixelsPerMetre), blue = static_cast<int>(80 + 2 * pixelsPerMetre);
    struct Case {
        float ripple;  // the vertex colours' red: a shift of the picture by that share of its width
        int shift;     // pixels
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.125f, 20}}) {
        mesh->colors.assign(mesh->vertices.size(), glm::vec4(c.ripple, 0, 1, 1));
        mesh->MarkChanged();
        Draw();
        // Read from the screen's place (as the partner's picture lines up with the world), not
        // stretched over the quad by its uv.
        EXPECT_TRUE(Is(At(red - c.shift, 60), {255, 0, 0})) << c.ripple;
        EXPECT_TRUE(Is(At(blue - c.shift, 60), {0, 0, 255})) << c.ripple;
        // The vertex colour shifts the picture instead of tinting it (a tint would take the green).
        EXPECT_TRUE(Is(At(80 - c.shift, 60), {0, 255, 0})) << c.ripple;
    }
}
