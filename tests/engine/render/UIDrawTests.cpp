// The UI canvases as the renderer hands them to a back end (headless): quads in screen pixels.
#include "../ui/UITestRig.h"

#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/UIPointerFeed.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Joystick.h"

#include <SDL.h>

using namespace engine;
using namespace engine::test;

namespace {

class UIDrawing : public UIRig {
protected:
    void SetUp() override {
        UIRig::SetUp();
        auto backend = std::make_unique<HeadlessRenderBackend>();
        Headless = backend.get();
        Renderer = std::make_unique<SceneRenderer>(std::move(backend), Loop.get());
    }
    void TearDown() override {
        Renderer.reset();
        UIRig::TearDown();
    }
    const std::vector<UIQuad>& Quads() { return Headless->LastFrame().UI.Quads; }
    static float Area(const UIQuad& q) {
        // Shoelace over the four corners (a repeated corner makes a triangle).
        float a = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p = q.Corners[i], n = q.Corners[(i + 1) % 4];
            a += p.x * n.y - n.x * p.y;
        }
        return std::abs(a) * 0.5f;
    }

    HeadlessRenderBackend* Headless = nullptr;
    std::unique_ptr<SceneRenderer> Renderer;
};

TEST_F(UIDrawing, ImagesBecomeScreenQuadsInDrawOrderWithTheirTint) {
    // 100 x 50 units at the centre of an 800 x 600 canvas at scale 2: pixels 700..900 x 550..650.
    Image* back = ImageAt(CanvasObject, "Back", {100, 50});
    back->color = {1, 0, 0, 1};
    Image* icon = ImageAt(CanvasObject, "Icon", {10, 10}, {20, 0});
    icon->sprite.path = "Images/Coin.png";
    Frame();
    ASSERT_EQ(Quads().size(), 2u);
    const UIQuad& q = Quads()[0];
    EXPECT_EQ(q.From, UIQuad::Source::Colour);
    EXPECT_EQ(q.Tint.r, 1.0f);
    EXPECT_EQ(q.Corners[0], glm::vec2(700, 550));
    EXPECT_EQ(q.Corners[2], glm::vec2(900, 650));
    EXPECT_EQ(Quads()[1].From, UIQuad::Source::Image);
    EXPECT_EQ(Quads()[1].Image.path, "Images/Coin.png");
    EXPECT_EQ(Quads()[1].Corners[0], glm::vec2(830, 590));
    back->GetGameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(UIDrawing, FillAmountsCutTheImage) {
    Image* bar = ImageAt(CanvasObject, "Bar", {100, 100});
    bar->type = ImageType::Filled;
    struct Case {
        FillMethod Method;
        int Origin;
        float Amount;
    };
    const std::vector<Case> cases{{FillMethod::Horizontal, 0, 0.25f}, {FillMethod::Horizontal, 1, 0.5f},
                                  {FillMethod::Vertical, 0, 0.75f},   {FillMethod::Radial360, 0, 0.25f},
                                  {FillMethod::Radial360, 2, 0.625f}, {FillMethod::Radial180, 0, 0.5f},
                                  {FillMethod::Radial90, 0, 0.5f},    {FillMethod::Radial360, 0, 1.0f}};
    // Radial fills go by angle; at these amounts they end on a corner or an edge's middle, where
    // the covered share of the square equals the amount.
    const float full = 200.0f * 200.0f;
    for (const Case& c : cases) {
        bar->fillMethod = c.Method;
        bar->fillOrigin = c.Origin;
        bar->fillAmount = c.Amount;
        Frame();
        float area = 0.0f;
        for (const UIQuad& q : Quads()) area += Area(q);
        EXPECT_NEAR(area, full * c.Amount, full * 0.002f)
            << "method " << static_cast<int>(c.Method) << " origin " << c.Origin << " amount " << c.Amount;
    }
    // A horizontal fill from the right keeps the right part of the picture (uv too).
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 1;
    bar->fillAmount = 0.5f;
    Frame();
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0].Corners[0], glm::vec2(800, 500));
    EXPECT_EQ(Quads()[0].Uv[0], glm::vec2(0.5f, 0.0f));
    bar->fillAmount = 0.0f;
    Frame();
    EXPECT_TRUE(Quads().empty());
}

TEST_F(UIDrawing, ARawImageShowsARenderTextureAndTextLaysOutInItsBox) {
    RawImage* raw = Rect(CanvasObject, "Preview", {100, 100})->GetGameObject()->AddComponent<RawImage>();
    raw->renderTexture = std::make_shared<RenderTexture>(64, 64);
    raw->uvRect = {0.25f, 0.0f, 0.5f, 1.0f};
    Text* label = Rect(CanvasObject, "Label", {300, 40}, {0, 200})->GetGameObject()->AddComponent<Text>();
    label->text = "Hi <sprite name=\"Coin\">";
    label->fontSize = 20;
    label->alignment = TextAnchor::MiddleCenter;
    Frame();
    ASSERT_GE(Quads().size(), 4u);
    EXPECT_EQ(Quads()[0].From, UIQuad::Source::RenderTexture);
    EXPECT_EQ(Quads()[0].Render, raw->renderTexture);
    EXPECT_EQ(Quads()[0].Uv[0], glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(Quads()[0].Uv[2], glm::vec2(0.75f, 1.0f));
    // "H", "i" and the inline sprite: glyphs at 40 pixels (20 units at scale 2), centred.
    const std::vector<UIQuad> text(Quads().begin() + 1, Quads().end());
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0].From, UIQuad::Source::Font);
    EXPECT_EQ(text[2].From, UIQuad::Source::Colour);  // no sprite sheet: a tinted box
    EXPECT_NEAR(text[2].Corners[2].x - text[2].Corners[0].x, 40.0f, 0.01f);
    const float left = text[0].Corners[0].x, right = text[2].Corners[2].x;
    EXPECT_NEAR((left + right) * 0.5f, 800.0f, 4.0f);
    for (const UIQuad& q : text) {
        EXPECT_GT(q.Corners[0].y, 940.0f);  // inside the label's 1000 +- 40 pixels
        EXPECT_LT(q.Corners[2].y, 1060.0f);
    }
}

// The mouse is a finger: pressing and dragging over a joystick moves its axes, through the SDL
// events, the frame's input and the UI's pointer entry point.
TEST_F(UIDrawing, TheMouseDrivesAnOnScreenJoystick) {
    InputDriver input(*Loop);
    UIPointerFeed feed;
    // 200 x 200 units (radius 200 pixels) at the canvas centre: pixels 600..1000 x 400..800.
    Image* pad = ImageAt(CanvasObject, "Pad", {200, 200});
    Joystick* stick = pad->GetGameObject()->AddComponent<Joystick>();
    SdlInputBackend sdl(nullptr, 1600);  // no window: the screen's size stands for it
    auto mouse = [&](Uint32 type, int x, int yFromTop) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = yFromTop;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = yFromTop;
        }
        sdl.Handle(e);
    };
    mouse(SDL_MOUSEMOTION, 800, 600);
    Frame();
    EXPECT_FALSE(stick->IsPressed());
    mouse(SDL_MOUSEBUTTONDOWN, 900, 600);  // 100 pixels right of the centre: half the radius
    Frame();
    EXPECT_TRUE(stick->IsPressed());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.5f, 0.0f));
    mouse(SDL_MOUSEMOTION, 800, 400);  // 200 pixels up (the window's y runs down)
    Frame();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f, 1.0f));
    mouse(SDL_MOUSEBUTTONUP, 800, 400);
    Frame();
    EXPECT_FALSE(stick->IsPressed());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    // The right button is no finger.
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = 900;
    right.button.y = 600;
    sdl.Handle(right);
    Frame();
    EXPECT_FALSE(stick->IsPressed());
}

}  // namespace
