/*
 * Feeds pointer presses, moves and releases in pixels to the UI input and checks what they reach:
 * raycasts, clicks, raw handlers, toggles, a joystick and a scroll view. A press picks the topmost
 * target under the pointer, and what happens next depends on the handlers found there or further
 * up and on how far the pointer moves. Positions are pixels and layouts are units at half that
 * scale, with the canvas centre at pixel (800, 600). The input state is kept per pointer id, so
 * each press needs a release with the same id.
 */
#include "UITestRig.h"

#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::test::UIRig;

namespace {

class Pointer : public UIRig {
protected:
    // A 100 x 100 button in the middle (pixels 700..900 x 500..700) with a label on it.
    Button* MakeButton(int* clicks) {
        Image* image = ImageAt(CanvasObject, "Button", {100, 100});
        Button* button = image->GetGameObject()->AddComponent<Button>();
        button->onClick.AddListener([clicks] { ++*clicks; });
        // The label is a raycast target lying over the middle of the button, so a press there hits
        // the label first and the click has to find its way up to the button.
        ImageAt(image->GetGameObject(), "Label", {50, 20});
        return button;
    }
    // The move is sent even when both points are the same, so a tap takes the full path of press,
    // move and release.
    void Tap(glm::vec2 at, glm::vec2 releaseAt) {
        UIInput::PointerDown(0, at);
        UIInput::PointerMove(0, releaseAt);
        UIInput::PointerUp(0, releaseAt);
    }
};

// Writes down the callbacks in the order they arrive, so a test can compare the whole sequence at
// once. Because it handles drags, adding it to a button also makes a long move there a drag.
struct Recorder : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
    std::vector<std::string> Events;
    void OnPointerDown(const PointerEventData&) override { Events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { Events.push_back("up"); }
    void OnBeginDrag(const PointerEventData&) override { Events.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        Events.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    }
    void OnEndDrag(const PointerEventData&) override { Events.push_back("end"); }
};

}  // namespace

TEST_F(Pointer, TheTopmostRaycastTargetIsHitFirst) {
    Image* back = ImageAt(CanvasObject, "Back", {800, 600});
    Image* front = ImageAt(CanvasObject, "Front", {100, 100});
    EXPECT_EQ(UIInput::Raycast({800, 600}), front->GetGameObject());
    EXPECT_EQ(UIInput::Raycast({100, 100}), back->GetGameObject());
    // Neither a graphic that is no raycast target nor a group that does not block raycasts stops
    // the ray; both let it fall through to what lies behind.
    front->raycastTarget = false;
    EXPECT_EQ(UIInput::Raycast({800, 600}), back->GetGameObject());
    front->raycastTarget = true;
    front->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UIInput::Raycast({800, 600}), back->GetGameObject());
    // A fully faded group still takes hits (the popup fade must not let touches through).
    CanvasGroup* fade = back->GetGameObject()->AddComponent<CanvasGroup>();
    fade->alpha = 0.0f;
    // This differs from drawing, where an alpha of zero drops the widget from the canvas's draw
    // items.
    EXPECT_EQ(UIInput::Raycast({800, 600}), back->GetGameObject());
    // A canvas with a higher sorting order is on top.
    GameObject* top = GameObject::Create("Top");
    top->AddComponent<Canvas>()->sortingOrder = 1;
    GameObject* blocker = GameObject::Create("Blocker");
    blocker->GetTransform()->SetParent(top->GetTransform(), false);
    blocker->AddComponent<Image>();  // no RectTransform: fills the canvas
    EXPECT_EQ(UIInput::Raycast({100, 100}), blocker);
    blocker->SetActive(false);
    EXPECT_EQ(UIInput::Raycast({100, 100}), back->GetGameObject());
    // Left of the screen there is nothing to hit, even though Back covers the whole canvas.
    EXPECT_EQ(UIInput::Raycast({-5, 100}), nullptr);
}

TEST_F(Pointer, MasksCutHits) {
    RectTransform* window = Rect(CanvasObject, "Window", {100, 100});
    window->GetGameObject()->AddComponent<RectMask2D>();
    Image* wide = ImageAt(window->GetGameObject(), "Wide", {400, 50});
    EXPECT_EQ(UIInput::Raycast({800, 600}), wide->GetGameObject());
    // The image spans pixels 400 to 1200 across, but its parent's mask only 700 to 900.
    EXPECT_EQ(UIInput::Raycast({1100, 600}), nullptr);  // inside the image, outside the mask
}

TEST_F(Pointer, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    int clicks = 0;
    Button* button = MakeButton(&clicks);
    Tap({800, 600}, {800, 600});  // on the label: the button above it takes the click
    EXPECT_EQ(clicks, 1);
    Tap({800, 600}, {1200, 600});  // released elsewhere
    EXPECT_EQ(clicks, 1);
    Tap({750, 600}, {770, 600});  // past the drag threshold, but nothing here drags: still a click
    EXPECT_EQ(clicks, 2);
    button->interactable = false;
    Tap({800, 600}, {800, 600});
    EXPECT_EQ(clicks, 2);
    button->interactable = true;
    // A group that is not interactable blocks the button as well, although the button's own flag
    // is on again.
    button->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({800, 600}, {800, 600});
    EXPECT_EQ(clicks, 2);
    button->GetComponent<CanvasGroup>()->interactable = true;
    button->Press();
    EXPECT_EQ(clicks, 3);
}

TEST_F(Pointer, DownMoveAndUpReachTheHandlersAndADragCancelsTheClick) {
    int clicks = 0;
    Button* button = MakeButton(&clicks);
    Recorder* rec = button->GetGameObject()->AddComponent<Recorder>();
    UIInput::PointerDown(3, {800, 600});
    EXPECT_TRUE(UIInput::IsPointerDown(3));
    UIInput::PointerMove(3, {805, 600});  // within the threshold: no drag
    UIInput::PointerMove(3, {820, 600});
    UIInput::PointerMove(3, {830, 600});
    UIInput::PointerUp(3, {830, 600});
    EXPECT_FALSE(UIInput::IsPointerDown(3));
    // The first drag reports 15 because it counts from the last position, 805, and not from the
    // press at 800. The move that passes the threshold gives both begin and drag, and up comes
    // before end.
    EXPECT_EQ(rec->Events, (std::vector<std::string>{"down", "begin", "drag 15", "drag 10", "up", "end"}));
    EXPECT_EQ(clicks, 0);
    // Two pointers at once keep their own state.
    rec->Events.clear();
    UIInput::PointerDown(1, {800, 600});
    UIInput::PointerDown(2, {10, 10});
    UIInput::PointerUp(2, {10, 10});
    UIInput::PointerUp(1, {800, 600});
    // Pointer 2 pressed on empty canvas, and its release in between must not end or disturb the
    // press that pointer 1 holds on the button.
    EXPECT_EQ(rec->Events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, TogglesFlipOnClickAndShowTheirCheckMark) {
    Image* box = ImageAt(CanvasObject, "Box", {100, 100});
    Image* check = ImageAt(box->GetGameObject(), "Check", {50, 50});
    Toggle* toggle = box->GetGameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    // Also brings the check mark in line with the state, and runs before the listener is added.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(check->Enabled());
    Tap({800, 600}, {800, 600});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    toggle->SetIsOn(true);  // unchanged: no event
    toggle->SetIsOnWithoutNotify(false);
    // One entry, from the tap alone: setting the same state again and setting it without
    // notification both stay silent.
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_FALSE(check->Enabled());
}

TEST_F(Pointer, AJoystickReportsPressAndAClampedAxisAndMovesItsHandle) {
    // 200 x 200 units (radius 100) at the canvas centre: pixels 600..1000 x 400..800.
    Image* pad = ImageAt(CanvasObject, "Pad", {200, 200});
    RectTransform* handle = Rect(pad->GetGameObject(), "Handle", {40, 40});
    Joystick* stick = pad->GetGameObject()->AddComponent<Joystick>();
    stick->handle = handle;
    stick->deadZone = 0.1f;
    std::vector<std::string> events;
    stick->OnPressed.Add([&](bool p) { events.push_back(p ? "pressed" : "released"); });
    stick->OnAxisChanged.Add(
        [&](glm::vec2 a) { events.push_back("axis " + std::to_string(a.x) + "," + std::to_string(a.y)); });
    UIInput::PointerDown(0, {900, 600});  // 50 units right: half way
    EXPECT_TRUE(stick->IsPressed());
    // 100 pixels are 50 units, half of the radius of 100. The dead zone only cuts small values and
    // does not rescale the rest, which would give about 0.44 here.
    EXPECT_EQ(stick->Direction(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(handle->AnchoredPosition(), glm::vec2(50.0f, 0.0f));
    UIInput::PointerMove(0, {802, 600});  // 1 unit: inside the dead zone, no drag threshold
    // 1 unit of 100 is 0.01, below the dead zone of 0.1, so the axis reads exactly zero.
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f, 0.0f));
    UIInput::PointerMove(0, {800, 1400});  // far above: clamped to the unit circle
    // 800 pixels up are 400 units, four times the radius; the length is cut to 1 and the direction
    // kept.
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f, 1.0f));
    UIInput::PointerUp(0, {800, 1400});
    EXPECT_FALSE(stick->IsPressed());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(handle->AnchoredPosition(), glm::vec2(0.0f));
    // Pressed comes before the first axis value, and on release the axis goes back to zero before
    // released is sent, so a listener never sees a released stick that is still deflected.
    EXPECT_EQ(events,
              (std::vector<std::string>{"pressed", "axis 0.500000,0.000000", "axis 0.000000,0.000000",
                                        "axis 0.000000,1.000000", "axis 0.000000,0.000000", "released"}));
}

TEST_F(Pointer, AScrollViewDragsItsContentWithinTheViewport) {
    Image* view = ImageAt(CanvasObject, "View", {200, 100});
    ScrollRect* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Rect(view->GetGameObject(), "Content", {1000, 100}, {}, {0, 0.5f}, {0, 0.5f});
    scroll->content = content;
    // With vertical scrolling off, the y of 0.5 passed below has no effect and the content stays
    // at height 0.
    scroll->vertical = false;
    EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(0.0f));
    scroll->SetNormalizedPosition({0.5f, 0.5f});
    // The content is 1000 wide in a viewport of 200, so it can travel 800 units; half of that to
    // the left is -400.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -400.0f);
    EXPECT_EQ(content->AnchoredPosition().y, 0.0f);
    // Dragging 100 pixels (50 units) to the left shows more of the right.
    UIInput::PointerDown(0, {800, 600});
    UIInput::PointerMove(0, {760, 600});
    UIInput::PointerMove(0, {700, 600});
    UIInput::PointerUp(0, {700, 600});
    // -400 - 50 = -450. The whole 100 pixels count, including the stretch before the drag
    // threshold was passed.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -450.0f);
    // Never past the end.
    UIInput::PointerDown(0, {800, 600});
    UIInput::PointerMove(0, {-4000, 600});
    UIInput::PointerUp(0, {-4000, 600});
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 1.0f);
    // The pull of 4800 pixels would be 2400 units, but the content stops at the full travel of
    // 800, with its right edge on the viewport's.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -800.0f);
}

TEST_F(Pointer, WidgetEventsCallCodeListenersThenContentCallsAndKeepTheContentCallsOnRemoveAll) {
    int clicks = 0;
    Button* button = MakeButton(&clicks);
    GameObject* marker = GameObject::Create("Marker");
    CallArg off;
    off.ArgKind = MethodArg::Kind::Bool;
    off.BoolValue = false;
    // A content call is stored as target, method name and argument, and is kept apart from the
    // code listeners.
    button->onClick.calls.Add(ObjRef<Object>(marker), "SetActive", off);
    bool activeWhenListened = false;
    // Reading the marker's state inside the listener is what shows the order: had the content call
    // run first, the marker would be inactive already.
    button->onClick.AddListener([&] { activeWhenListened = marker->ActiveSelf(); });
    Tap({800, 600}, {800, 600});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(activeWhenListened);  // code listeners first
    EXPECT_FALSE(marker->ActiveSelf());
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    // Switched on again so that the second tap can show the content call still works. The count
    // staying at 1 shows that the code listener is gone.
    marker->SetActive(true);
    Tap({800, 600}, {800, 600});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(marker->ActiveSelf());
}
