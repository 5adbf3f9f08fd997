/*
 * Feeds keys, mouse buttons, touches, a script and hand-made SDL events into Input and checks what
 * each frame shows of them. Input is queued first and becomes visible through Frame(), so a test
 * queues, runs a frame and then reads. Input, Screen and Application are reached through static
 * calls and outlive a single test, which is why the fixture takes its listener off and resets the
 * screen. The listener collects pointer events in Pointers, so their order and number can be
 * checked over several frames.
 */
#include "../scene/SceneTestSupport.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

using namespace engine;
using namespace engine::test;

namespace {

class InputFrames : public SceneTest {
protected:
    // The base class goes first because the driver is built on *Loop. The listener is in place
    // before BootEmpty, so it misses nothing from the start.
    void SetUp() override {
        SceneTest::SetUp();
        Driver = std::make_unique<InputDriver>(*Loop);
        // The lambda captures `this`, so the token is kept for TearDown; a listener left behind
        // would write into a fixture that is gone.
        _token = Input::Pointer().Add([this](const PointerEvent& e) { Pointers.push_back(e); });
        BootEmpty();
    }
    // Undoes SetUp from the end: the listener, then the driver, which has to go before the base
    // class tears down the loop it was built on.
    void TearDown() override {
        Input::Pointer().Remove(_token);
        Driver.reset();
        SceneTest::TearDown();
        Screen::Reset();
    }
    std::unique_ptr<InputDriver> Driver;
    std::vector<PointerEvent> Pointers;

private:
    uint64_t _token = 0;
};

TEST_F(InputFrames, AKeyWentDownInOneFrameOnlyAndUpInTheFrameItIsReleased) {
    struct Row {
        bool Held, Down, Up;
    };
    std::vector<Row> seen;
    auto record = [&] {
        seen.push_back({Input::GetKey(KeyCode::LeftShift), Input::GetKeyDown(KeyCode::LeftShift),
                        Input::GetKeyUp(KeyCode::LeftShift)});
    };
    Input::QueueKey(KeyCode::LeftShift, true);
    Frame();
    record();
    Input::QueueKey(KeyCode::LeftShift, true);  // a repeat while held is no new press
    Frame();
    record();
    Frame();
    record();
    Input::QueueKey(KeyCode::LeftShift, false);
    Frame();
    record();
    Frame();
    record();
    // The five rows are press, repeat, nothing, release, nothing. Down is set in row 0 alone and
    // Up in row 3 alone. Held covers rows 0 to 2 and is already false in the frame that shows Up.
    const std::vector<Row> expected{{true, true, false},
                                    {true, false, false},
                                    {true, false, false},
                                    {false, false, true},
                                    {false, false, false}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].Held, expected[i].Held) << "frame " << i;
        EXPECT_EQ(seen[i].Down, expected[i].Down) << "frame " << i;
        EXPECT_EQ(seen[i].Up, expected[i].Up) << "frame " << i;
    }
    // A tap inside one frame still shows both edges.
    Input::QueueKey(KeyCode::Space, true);
    // Both changes are queued before one Frame, so the key ends up not held. Comparing the held
    // state between frames would miss such a tap, so the edges have to come from the events.
    Input::QueueKey(KeyCode::Space, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputFrames, TheLeftMouseButtonIsTouchZeroAndReachesThePointerListeners) {
    Input::QueueMouseMove({10, 20});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);  // hovering is no touch
    EXPECT_TRUE(Pointers.empty());
    Input::QueueMouseButton(0, true, {100, 50});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MouseTouchId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The delta is counted from the position in the frame before: (130, 40) - (100, 50) = (30,
    // -10).
    Input::QueueMouseMove({130, 40});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10));
    // The released touch stays listed as Ended for one frame, so that a reader can see it end, and
    // is gone in the next.
    Input::QueueMouseButton(0, false, {130, 40});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // The right button is no touch.
    Input::QueueMouseButton(1, true, {5, 5});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
    // Down, Move and Up are the three events of the whole test: the hover, the idle frame and the
    // right button add none.
    ASSERT_EQ(Pointers.size(), 3u);
    EXPECT_EQ(Pointers[0].Phase, PointerPhase::Down);
    EXPECT_EQ(Pointers[0].Position, glm::vec2(100, 50));
    EXPECT_EQ(Pointers[1].Phase, PointerPhase::Move);
    EXPECT_EQ(Pointers[2].Phase, PointerPhase::Up);
}

TEST_F(InputFrames, TouchesKeepTheirOwnIdsAndStrayMovesAreIgnored) {
    Input::QueueTouch(2, PointerPhase::Move, {1, 1});  // no down first
    Input::QueueTouch(1, PointerPhase::Down, {10, 10});
    Input::QueueTouch(2, PointerPhase::Down, {300, 10});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // GetTouch takes an index, not a finger id: finger 1 is at index 0 and finger 2 at index 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Input::QueueTouch(1, PointerPhase::Up, {12, 10});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Frame();
    // With the ended touch gone, finger 2 slides from index 1 to 0. Code that follows a finger
    // over several frames has to go by fingerId.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    // Two Downs and one Up; the stray move would have made a fourth.
    EXPECT_EQ(Pointers.size(), 3u);
}

TEST_F(InputFrames, LosingFocusLetsGoOfEverythingHeld) {
    Input::QueueKey(KeyCode::W, true);
    Input::QueueMouseButton(0, true, {5, 5});
    Frame();
    // The release is queued like other input and arrives as ordinary up edges, an Ended touch and
    // a pointer Up, so a listener that saw the press also sees its end.
    Input::QueueReleaseAll();
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    ASSERT_FALSE(Pointers.empty());
    EXPECT_EQ(Pointers.back().Phase, PointerPhase::Up);
}

TEST_F(InputFrames, AScriptFeedsItsStepsAtTheirFrames) {
    std::string error;
    // Frame 3 is listed first to show that the order in the text does not matter. The pointer with
    // id 4 has no phase and still comes in as a touch.
    auto script = ScriptedInput::Parse(R"([
        {"frame": 3, "up": ["W"]},
        {"frame": 1, "down": ["W", "LeftShift"]},
        {"frame": 2, "pointer": {"id": 0, "x": 40, "y": 30, "phase": "down"}},
        {"frame": 3, "pointer": [{"id": 0, "x": 60, "y": 30, "phase": "move"}, {"id": 4, "x": 1, "y": 2}]}
    ])",
                                       "test.json", &error);
    ASSERT_TRUE(script) << error;
    // Ownership moves to the driver. The first Frame after this shows the step for frame 1, the
    // second the step for frame 2.
    Driver->Add(std::move(script));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::TouchCount(), 1);
    // Pointer 0 of a script counts as the left mouse button as well as a touch.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // No step releases LeftShift, so it stays held while W goes up.
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(60, 30));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
}

// SDL events made by hand: no window, so the screen's own size stands for the window's.
TEST_F(InputFrames, SdlEventsBecomeInputAndApplicationState) {
    Screen::SetResolution(640, 360, false);
    SdlInputBackend sdl(nullptr, 640);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    sdl.Handle(e);
    // SDL_Event is a union, so it is cleared before another kind of event is filled in; bytes of
    // the key event would otherwise be read as button fields.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 60;  // from the top
    sdl.Handle(e);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    ASSERT_EQ(Input::TouchCount(), 1);
    // SDL counts y from the top and Input from the bottom: 360 - 60 = 300.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(40, 300));

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.Handle(e);
    // Handle changes the focus state at once, before a frame runs, while the release of the held
    // key is read after the next Frame.
    EXPECT_FALSE(Application::IsFocused());
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    // The event keeps its type from above; changing the window subtype is enough for the next
    // three calls.
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    sdl.Handle(e);
    EXPECT_TRUE(Application::IsPaused());
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    sdl.Handle(e);
    EXPECT_FALSE(Application::IsPaused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    sdl.Handle(e);
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(Application::IsQuitting());
    e = {};
    e.type = SDL_QUIT;
    sdl.Handle(e);
    EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
