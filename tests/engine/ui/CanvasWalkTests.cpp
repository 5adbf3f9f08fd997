/*
 * Checks the list of draw items a canvas yields: which widgets are in it, in what order, and with
 * which screen corners, tint and clip rectangle. Widgets are placed in canvas units around the
 * centre of an 800 x 600 canvas, while the results are in pixels at twice that scale. Fading and
 * masking are inherited down the hierarchy, so the tests change a parent and look at the items of
 * its children.
 */
#include "UITestRig.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::test::UIRig;

namespace {

class CanvasWalk : public UIRig {
protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const UIDrawItem& item : TheCanvas->CollectDrawItems()) names.push_back(item.graphic->Name());
        return names;
    }
};

}  // namespace

TEST_F(CanvasWalk, VisibleWidgetsComeInHierarchyOrderWithTheirScreenCornersAndFadedTint) {
    Image* back = ImageAt(CanvasObject, "Back", {800, 600});
    Image* panel = ImageAt(CanvasObject, "Panel", {200, 100}, {100, 0});
    Text* label = Rect(panel->GetGameObject(), "Label", {100, 20})->GetGameObject()->AddComponent<Text>();
    label->text = "Hi";
    Image* hidden = ImageAt(CanvasObject, "Hidden", {10, 10});
    // Two ways to drop out of the walk: an inactive object here, and a disabled component on an
    // active object below.
    hidden->GetGameObject()->SetActive(false);
    Image* off = ImageAt(CanvasObject, "Off", {10, 10});
    off->SetEnabled(false);
    (void)back;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Back", "Panel", "Label"}));

    CanvasGroup* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    label->color = Color{1.0f, 0.0f, 0.0f, 0.8f};
    const auto items = TheCanvas->CollectDrawItems();
    ASSERT_EQ(items.size(), 3u);
    // The label's own alpha times that of the group on its parent: 0.8 * 0.5 = 0.4. The colour
    // channels stay as they are.
    EXPECT_FLOAT_EQ(items[2].color.a, 0.4f);
    EXPECT_EQ(items[2].color.r, 1.0f);
    // The panel's centre is at canvas (400 + 100, 300), which is pixel (1000, 600); half of 100 x
    // 20 units is 100 x 20 pixels. Corner 0 is the bottom left and corner 2 the top right.
    EXPECT_EQ(items[2].corners[0], glm::vec2(900.0f, 580.0f));  // label centred on the panel, in pixels
    EXPECT_EQ(items[2].corners[2], glm::vec2(1100.0f, 620.0f));
    EXPECT_FALSE(items[2].clipped);

    // Fully faded out: left out of the walk; a group that ignores its parents starts afresh.
    group->alpha = 0.0f;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Back"}));
    CanvasGroup* own = label->GetGameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    own->alpha = 0.5f;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Back", "Label"}));
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*label->GetGameObject()), 0.5f);
}

TEST_F(CanvasWalk, MasksClipTheirSubtreeAndCanvasesDrawBySortingOrder) {
    RectTransform* window = Rect(CanvasObject, "Window", {100, 100});
    window->GetGameObject()->AddComponent<RectMask2D>();
    Image* inside = ImageAt(window->GetGameObject(), "Inside", {300, 50});
    const auto items = TheCanvas->CollectDrawItems();
    // The window has a mask but no graphic, so only the image inside it gives an item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].clipped);
    EXPECT_EQ(items[0].clipRect, (UIRect{700.0f, 500.0f, 200.0f, 200.0f}));
    // Nested masks intersect; the same answer for any object below them.
    RectTransform* inner = Rect(window->GetGameObject(), "Inner", {50, 300}, {50, 0});
    inner->GetGameObject()->AddComponent<RectMask2D>();
    UIRect clip;
    ASSERT_TRUE(RectMask2D::ClipAt(*inner->GetGameObject(), clip));
    // The inner mask alone covers pixels 850 to 950 by 300 to 900; the window cuts that to 850 to
    // 900 by 500 to 700. An object's own mask counts in the answer for that object.
    EXPECT_EQ(clip, (UIRect{850.0f, 500.0f, 50.0f, 200.0f}));
    EXPECT_FALSE(RectMask2D::ClipAt(*CanvasObject, clip));
    // Rectangles that do not meet give size zero, never a negative width or height.
    EXPECT_EQ((UIRect{0, 0, 10, 10}.Intersect(UIRect{20, 20, 5, 5})).Size(), glm::vec2(0.0f));
    (void)inside;

    GameObject* overlay = GameObject::Create("Overlay");
    Canvas* top = overlay->AddComponent<Canvas>();
    top->sortingOrder = 5;
    GameObject* under = GameObject::Create("Under");
    Canvas* bottom = under->AddComponent<Canvas>();
    bottom->sortingOrder = -1;
    GameObject* nested = GameObject::Create("Nested");
    nested->GetTransform()->SetParent(CanvasObject->GetTransform(), false);
    nested->AddComponent<Canvas>();
    // Ascending sorting order, so the last canvas is drawn on top. The nested canvas has a canvas
    // above it and is no root.
    EXPECT_EQ(Canvas::RootCanvases(), (std::vector<Canvas*>{bottom, TheCanvas, top}));
    under->SetActive(false);
    EXPECT_EQ(Canvas::RootCanvases(), (std::vector<Canvas*>{TheCanvas, top}));
}
