/*
 * Checks where rectangles end up: from anchors, pivot and size, through a parent's rotation and
 * scale, to pixels on the screen, and then the placement done by a layout group. The canvas is 800
 * x 600 units on a 1600 x 1200 screen unless a test changes that, so a unit is two pixels. The
 * origin is at the bottom left and y points up, which is why a vertical list grows towards smaller
 * y.
 */
#include "UITestRig.h"

#include "engine/scene/Math.h"
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::test::UIRig;

namespace {

class Layout : public UIRig {};

// The order is bottom left, top left, top right, bottom right. The tolerance takes up float
// rounding, and the failing corner is named in the message.
void ExpectCorners(const std::array<glm::vec2, 4>& actual, const std::array<glm::vec2, 4>& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "corner " << i;
    }
}

}  // namespace

TEST_F(Layout, AnchorsPivotAndSizePlaceTheRectangleOnTheScreen) {
    // The size is the anchors' span of the parent plus SizeDelta. In the stretched case below that
    // is 800 * 1 - 20 = 780 wide and 0 + 40 = 40 high.
    struct Case {
        glm::vec2 AnchorMin, AnchorMax, Pivot, SizeDelta, Position;
        glm::vec2 Size;                  // canvas units
        glm::vec2 ScreenMin, ScreenMax;  // pixels
    };
    const Case cases[] = {
        // centred 100 x 50
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {100, 50}, {700, 550}, {900, 650}},
        // bottom-left corner, pivot bottom-left, moved by (10, 20)
        {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {100, 50}, {20, 40}, {220, 140}},
        // top-right corner, pivot top-right
        {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {100, 50}, {1400, 1100}, {1600, 1200}},
        // stretched over the whole width with 20 units less, 40 high at the bottom
        {{0, 0}, {1, 0}, {0.5f, 0}, {-20, 40}, {0, 0}, {780, 40}, {20, 0}, {1580, 80}},
        // stretched over everything
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {800, 600}, {0, 0}, {1600, 1200}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Rect(CanvasObject, "R", c.SizeDelta, c.Position);
        rt->anchorMin = c.AnchorMin;
        rt->anchorMax = c.AnchorMax;
        rt->pivot = c.Pivot;
        EXPECT_EQ(rt->Size(), c.Size);
        ExpectCorners(rt->ScreenCorners(), {c.ScreenMin, glm::vec2{c.ScreenMin.x, c.ScreenMax.y}, c.ScreenMax,
                                            glm::vec2{c.ScreenMax.x, c.ScreenMin.y}});
        // Each case removes its object again, so the next one starts on a canvas without it.
        Object::DestroyImmediate(rt->GetGameObject());
    }
}

TEST_F(Layout, ChildrenFollowTheirParentsRotationScaleAndSpaces) {
    RectTransform* parent = Rect(CanvasObject, "P", {200, 100}, {100, 0});
    parent->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    RectTransform* child = Rect(parent->GetGameObject(), "C", {20, 10}, {50, 0});
    // The child's centre: 50 units along the parent's x, which points up on the screen, twice as
    // large; the parent's centre is at canvas (500, 300).
    const auto corners = child->CanvasCorners();
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 500.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 400.0f, 1e-3f);
    const UIRect bounds = UIRect::Bounds(corners.data(), 4);
    EXPECT_NEAR(bounds.width, 20.0f, 1e-3f);  // 10 high, rotated and doubled
    EXPECT_NEAR(bounds.height, 40.0f, 1e-3f);
    glm::vec2 local;
    // Pixel (1000, 800) is canvas (500, 400), the child's centre, so the way back through scale
    // and rotation has to end at the local origin.
    ASSERT_TRUE(child->ScreenPointToLocalPoint({1000.0f, 800.0f}, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    const UIRect inParent = ui::RectInSpaceOf(*child->GetGameObject(), *parent->GetGameObject());
    // In the parent's own space its rotation and doubling cancel out, and the plain offset of 50
    // is left.
    EXPECT_NEAR(inParent.Center().x, 50.0f, 1e-3f);
    EXPECT_EQ(child->RootCanvas(), TheCanvas);
    // A UI object without a RectTransform fills its parent.
    GameObject* plain = GameObject::Create("Plain");
    plain->GetTransform()->SetParent(parent->GetTransform(), false);
    EXPECT_EQ(ui::LocalRect(*plain).Size(), glm::vec2(200.0f, 100.0f));
}

TEST_F(Layout, SetSizeKeepsTheAnchorsAndAnchoredPositionIsTheLocalPosition) {
    RectTransform* rt = Rect(CanvasObject, "R", {0, 0});
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {0.5f, 1.0f};
    rt->SetSize({300.0f, 500.0f});
    // The anchors span half the width and the full height, 400 x 600, so the stored difference is
    // 300 - 400 and 500 - 600. Setting sizeDelta to the wanted size would give 700 x 1100 instead.
    EXPECT_EQ(rt->sizeDelta, glm::vec2(-100.0f, -100.0f));
    EXPECT_EQ(rt->Size(), glm::vec2(300.0f, 500.0f));
    rt->SetAnchoredPosition({3.0f, 4.0f});
    EXPECT_EQ(rt->GetTransform()->LocalPosition(), glm::vec3(3.0f, 4.0f, 0.0f));
}

TEST_F(Layout, TheScaleFactorFollowsTheScreenAgainstTheReferenceResolution) {
    struct Case {
        int Width, Height;
        float Match;
        float Expected;
    };
    TheCanvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    TheCanvas->referenceResolution = {1280.0f, 720.0f};
    // Width and height each give a ratio, and the match value blends them: 0 takes the width, 1
    // the height. For 2560 x 720 the ratios are 2 and 1, and halfway is their geometric mean, the
    // square root of 2, not 1.5.
    for (Case c : {Case{1920, 1080, 0.0f, 1.5f}, Case{1920, 1080, 1.0f, 1.5f}, Case{2560, 720, 0.0f, 2.0f},
                   Case{2560, 720, 1.0f, 1.0f}, Case{2560, 720, 0.5f, 1.41421356f}}) {
        Screen::SetResolution(c.Width, c.Height, false);
        TheCanvas->matchWidthOrHeight = c.Match;
        EXPECT_NEAR(TheCanvas->ScaleFactor(), c.Expected, 1e-5f) << c.Width << " " << c.Match;
        // Size in units times the factor must give back the screen's width in pixels, whatever the
        // match value.
        EXPECT_NEAR(TheCanvas->Size().x * TheCanvas->ScaleFactor(), c.Width, 1e-2f);
    }
}

TEST_F(Layout, ALayoutGroupStacksItsActiveChildrenAndFitsItsContent) {
    for (LayoutAxis axis : {LayoutAxis::Vertical, LayoutAxis::Horizontal}) {
        const bool vertical = axis == LayoutAxis::Vertical;
        // Anchored and pivoted at the top left, so that corner stays in place when the group
        // changes the list's size.
        RectTransform* list = Rect(CanvasObject, "List", {200, 100}, {}, {0.0f, 1.0f}, {0.0f, 1.0f});
        LayoutGroup* group = list->GetGameObject()->AddComponent<LayoutGroup>();
        group->axis = axis;
        group->spacing = 5.0f;
        // The order is left, right, top, bottom, as the expected sums below show: 20 and 4 enter
        // the height, 10 and 0 the width.
        group->padding = {10.0f, 0.0f, 20.0f, 4.0f};
        group->fitContent = true;
        RectTransform* a = Rect(list->GetGameObject(), "A", {50, 30});
        RectTransform* gone = Rect(list->GetGameObject(), "Gone", {50, 30});
        // An inactive child takes neither room nor spacing; counted in, it would add 30 + 5 to the
        // vertical list.
        gone->GetGameObject()->SetActive(false);
        // B's anchor and pivot differ from A's, yet it must line up with it: the group places the
        // rectangle's edges, not its pivot.
        RectTransform* b = Rect(list->GetGameObject(), "B", {40, 60}, {}, {0.5f, 0.5f}, {0.0f, 0.0f});
        group->Rebuild();
        // Canvas space: the list's top-left corner is the canvas's (0, 600).
        const UIRect ra = UIRect::Bounds(a->CanvasCorners().data(), 4);
        const UIRect rb = UIRect::Bounds(b->CanvasCorners().data(), 4);
        EXPECT_EQ(ra, (UIRect{10.0f, 550.0f, 50.0f, 30.0f}));
        if (vertical) {
            EXPECT_EQ(rb, (UIRect{10.0f, 485.0f, 40.0f, 60.0f}));  // 20 + 30 + 5 down from the top
            EXPECT_EQ(list->Size(), glm::vec2(200.0f, 119.0f));    // 20 + 30 + 5 + 60 + 4
        } else {
            EXPECT_EQ(rb, (UIRect{65.0f, 520.0f, 40.0f, 60.0f}));  // 10 + 50 + 5 from the left
            // 10 + 50 + 5 + 40 + 0 = 105. Only the size along the axis is fitted; the other keeps
            // its 100, as the width of 200 does in the vertical case.
            EXPECT_EQ(list->Size(), glm::vec2(105.0f, 100.0f));
        }
        Object::DestroyImmediate(list->GetGameObject());
    }
}
