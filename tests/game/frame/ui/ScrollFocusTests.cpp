/*
 * Checks where a horizontal scroll view lands when it is asked to focus an item, and how it
 * travels there. The fixture boots a bare UI scene through UITest and hangs a scroll rect with a
 * wide content under the manager's object; the tests then add items at chosen positions. One test
 * asks for the normalized target alone, the others run the focus routine on the scroll rect and
 * read the position back.
 */
#include "game/frame/ui/UITestSupport.h"

#include "game/frame/ui/ScrollViewFocusFunctions.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// A 200 x 100 viewport with a content 1000 x 100 whose left edge starts on the viewport's, and
// 100 x 100 items centred at x along it.
class ScrollFocus : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        BootUI({});
        GameObject* view = Child(UI->GetGameObject(), "View");
        view->AddComponent<RectTransform>()->sizeDelta = {200.0f, 100.0f};
        Scroll = view->AddComponent<ScrollRect>();
        GameObject* content = Child(view, "Content");
        Content = content->AddComponent<RectTransform>();
        // With anchor and pivot on the left edge, the anchored x is the negated scroll distance: 0
        // at the start, -800 at the end, since 1000 - 200 units can scroll.
        Content->anchorMin = Content->anchorMax = {0.0f, 0.5f};
        Content->pivot = {0.0f, 0.5f};
        Content->sizeDelta = {1000.0f, 100.0f};
        Scroll->content = Content;
    }
    RectTransform* Item(float x) {
        RectTransform* item = Child(Content->GetGameObject(), "Item")->AddComponent<RectTransform>();
        item->anchorMin = item->anchorMax = {0.0f, 0.5f};
        item->SetAnchoredPosition({x, 0.0f});
        return item;
    }
    ScrollRect* Scroll = nullptr;
    RectTransform* Content = nullptr;
};

}  // namespace

TEST_F(ScrollFocus, TheTargetCentresTheItemClampedAndLeavesAnAxisThatFits) {
    struct Case {
        float ItemX;
        glm::vec2 Offset;
        float Scale;
        glm::vec2 Target;
    };
    // The target is the item's centre less half the viewport, over the scrollable length: 500
    // gives (500 - 100) / 800 = 0.5, and an offset of 100 makes it 500 / 800 = 0.625. For 50 and
    // 950 the quotient leaves the range 0 to 1 and is clamped. At scale 2 it is (1000 - 100) /
    // 1800 = 0.5.
    for (Case c :
         {Case{500.0f, {0.0f, 0.0f}, 1.0f, {0.5f, 0.0f}}, Case{50.0f, {0.0f, 0.0f}, 1.0f, {0.0f, 0.0f}},
          Case{950.0f, {0.0f, 0.0f}, 1.0f, {1.0f, 0.0f}}, Case{500.0f, {100.0f, 0.0f}, 1.0f, {0.625f, 0.0f}},
          // Scaled twice: both axes are larger than the viewport now.
          Case{500.0f, {0.0f, 0.0f}, 2.0f, {0.5f, 0.5f}}}) {
        SCOPED_TRACE(testing::Message() << c.ItemX << " " << c.Scale);
        Content->GetTransform()->SetLocalScale({c.Scale, c.Scale, 1.0f});
        Content->SetAnchoredPosition({0.0f, 0.0f});
        RectTransform* item = Item(c.ItemX);
        const glm::vec2 target = ScrollViewFocusFunctions::FocusTarget(*Scroll, *item, c.Offset);
        EXPECT_NEAR(target.x, c.Target.x, 1e-5f);
        EXPECT_NEAR(target.y, c.Target.y, 1e-5f);
        Object::DestroyImmediate(item->GetGameObject());
    }
}

TEST_F(ScrollFocus, TheViewEasesThereOnRealTime) {
    RectTransform* item = Item(500.0f);
    Time::SetTimeScale(0.0f);
    Scroll->StartRoutine(ScrollViewFocusFunctions::FocusOnItemCoroutine(Scroll, item, {0.0f, 0.0f}, 2.0f));
    EXPECT_EQ(Scroll->NormalizedPosition().x, 0.0f);
    // A frame lasts 1/64 s, so 16 of them at speed 2 give that t, and 0.75 of the way to 0.5 is
    // 0.375.
    Frame(16);  // t = 0.5: eased 1 - 0.5^2
    EXPECT_NEAR(Scroll->NormalizedPosition().x, 0.375f, 1e-5f);
    Frame(15);
    EXPECT_LT(Scroll->NormalizedPosition().x, 0.5f);
    Frame(1);
    EXPECT_NEAR(Scroll->NormalizedPosition().x, 0.5f, 1e-6f);
    EXPECT_NEAR(Content->AnchoredPosition().x, -400.0f, 1e-3f);
    EXPECT_EQ(Content->AnchoredPosition().y, 0.0f);  // the vertical axis fits: untouched
}

TEST_F(ScrollFocus, ASpeedOfZeroOrLessSetsTheTargetAtOnce) {
    for (float speed : {0.0f, -1.0f}) {
        // Back to the start, so the second speed cannot pass on the position the first one left.
        Content->SetAnchoredPosition({0.0f, 0.0f});
        RectTransform* item = Item(900.0f);
        engine::RoutineHandle h = Scroll->StartRoutine(
            ScrollViewFocusFunctions::FocusOnItemCoroutine(Scroll, item, {0.0f, 0.0f}, speed));
        // The routine has to end inside StartRoutine: no frame runs between the call and these
        // checks.
        EXPECT_FALSE(h.IsRunning()) << speed;
        EXPECT_NEAR(Scroll->NormalizedPosition().x, 1.0f, 1e-6f) << speed;
    }
}
