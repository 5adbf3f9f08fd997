// The player-input record from the in-game screens and the keyboard: a code-built sandbox scene
// with a screen canvas, both in-game screens as templates, real key events and real pointer
// presses on the joysticks.
#include "../world/ModeTestSupport.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/world/hideandseek/UI_HS_Ingame.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// 1600 x 1200 pixels, canvas scale 2: the move joystick's centre is at pixel (400, 400), the look
// joystick's at (1200, 400); both 200 units wide (radius 100 units = 200 pixels).
Joystick* MakeJoystick(GameObject* parent, const char* name, glm::vec2 at) {
    GameObject* o = GameObject::CreateInert(name);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    RectTransform* rt = o->AddComponent<RectTransform>();
    // Both anchors sit in the parent's lower left corner, so the position counts in canvas units
    // from there: (200, 200) at scale 2 is pixel (400, 400).
    rt->anchorMin = rt->anchorMax = {0, 0};
    // With the anchors on one point the delta is the size itself. It sets the radius of 100 units
    // on which the expected directions rest.
    rt->sizeDelta = {200, 200};
    rt->SetAnchoredPosition(at);
    o->AddComponent<Image>();
    return o->AddComponent<Joystick>();
}

// A screen root fills the canvas.
void Stretch(RectTransform* rt) {
    // Anchors in opposite corners with no extra size make the rectangle equal to its parent's, so
    // the joysticks' corner is the canvas corner.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
}

// Fixture that sends input the whole way: a test opens a screen, queues keys or presses a pointer,
// lets a frame pass and reads the record from the event bus. Nothing queued shows in the record
// before that frame.
class PlayerInput : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        // At canvas scale 2 this is 800 x 600 units. The pointer positions in the tests depend on
        // this size.
        Screen::SetResolution(1600, 1200, false);
        UIInput::Reset();
        Driver = std::make_unique<InputDriver>(*Loop);  // applies the queued keys each frame
        // The screens' templates: inert trees the manager copies when a screen is asked for.
        Sandbox = GameObject::CreateInert("UI_Ingame");
        Stretch(Sandbox->AddComponent<RectTransform>());
        UI_Ingame* screen = Sandbox->AddComponent<UI_Ingame>();
        screen->MoveJoystick = MakeJoystick(Sandbox, "Move", {200, 200});
        screen->RotateJoystick = MakeJoystick(Sandbox, "Look", {600, 200});
        HideAndSeek = GameObject::CreateInert("UI_HS_Ingame");
        Stretch(HideAndSeek->AddComponent<RectTransform>());
        UI_HS_Ingame* hs = HideAndSeek->AddComponent<UI_HS_Ingame>();
        hs->MoveJoystick = MakeJoystick(HideAndSeek, "Move", {200, 200});
        hs->RotateJoystick = MakeJoystick(HideAndSeek, "Look", {600, 200});

        // The builder runs when the scene is booted, so both templates must be ready before that.
        Source->Add(kSandboxScene, [this](Scene& s) {
            SandboxGame* game = AddModeEntry<SandboxGame, SandboxSceneData>(s);
            game->_sceneData->SpawnPlayerPoint = GameObject::Create("spawnPoint", &s)->GetTransform();
            GameObject* canvas = GameObject::Create("Canvas", &s);
            // Kept inactive while it is filled, so that UIMain wakes with its holder and its list
            // of screens already set.
            canvas->SetActive(false);
            canvas->AddComponent<Canvas>()->scaleFactor = 2.0f;
            UIMain* ui = canvas->AddComponent<UIMain>();
            ui->uiHolder = canvas->GetTransform();
            ui->all = {Sandbox->GetComponent<UI_Ingame>(), HideAndSeek->GetComponent<UI_HS_Ingame>()};
            canvas->SetActive(true);
        });
        Game = Boot<SandboxGame>(kSandboxScene);
        // A failed boot ends the set-up here, and the test body, which uses Game unchecked, is
        // then not run.
        ASSERT_NE(Game, nullptr);
        Frame();
    }
    void TearDown() override {
        Input::Reset();
        UIInput::Reset();
        Screen::Reset();
        // The driver was built on the loop, so it goes before the base class takes that down.
        Driver.reset();
        // The templates are inert; nothing else destroys them before the loop goes.
        for (ObjRef<GameObject> tree : {ObjRef<GameObject>(Sandbox), ObjRef<GameObject>(HideAndSeek)})
            if (GameObject* o = tree.Get()) Object::DestroyImmediate(o);
        ModeTest::TearDown();
    }

    // Gives a reference into the event bus. Call it again after a frame to see that frame's
    // record.
    const PlayerInputData& Record() {
        return Game->SharedData()->EventsBus->GetEventBodySingleton<PlayerInputData>();
    }
    // Returns the copy made from the template, not the template itself, so button flags have to be
    // set on this result.
    UI_Ingame* OpenSandboxScreen() { return UIMain::Instance()->Get<UI_Ingame>(); }
    UI_HS_Ingame* OpenHideAndSeekScreen() { return UIMain::Instance()->Get<UI_HS_Ingame>(); }
    // Only queues the changes, the presses before the releases; the driver applies them in the
    // next frame.
    void Keys(std::initializer_list<KeyCode> down, std::initializer_list<KeyCode> up = {}) {
        for (KeyCode k : down) Input::QueueKey(k, true);
        for (KeyCode k : up) Input::QueueKey(k, false);
    }

    std::unique_ptr<InputDriver> Driver;
    GameObject* Sandbox = nullptr;
    GameObject* HideAndSeek = nullptr;
    SandboxGame* Game = nullptr;
};

}  // namespace

TEST_F(PlayerInput, WithNoInGameScreenTheRecordIsBlankAndKeysDoNothing) {
    EXPECT_EQ(Record(), PlayerInputData{});
    Keys({KeyCode::W, KeyCode::Space, KeyCode::LeftShift, KeyCode::Delete});
    // Several frames, so that neither the first press nor the keys being held afterwards gets
    // through.
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(Record(), PlayerInputData{});
    }
}

// W with D gives (0.707, 0.707), length 1, so a diagonal is no faster. Opposing keys add up to
// zero, and the joystick then counts as inactive, just as with no key at all.
TEST_F(PlayerInput, WasdWalksNormalisedAndOpposingKeysCancel) {
    OpenSandboxScreen();
    struct Case {
        std::initializer_list<KeyCode> Held;
        bool Active;
        glm::vec2 Direction;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{KeyCode::W}, true, {0, 1}},
        {{KeyCode::S}, true, {0, -1}},
        {{KeyCode::A}, true, {-1, 0}},
        {{KeyCode::W, KeyCode::D}, true, {h, h}},
        {{KeyCode::S, KeyCode::A}, true, {-h, -h}},
        {{KeyCode::W, KeyCode::S}, false, {0, 0}},
        {{KeyCode::A, KeyCode::D}, false, {0, 0}},
        {{}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        Keys(c.Held);
        Frame();
        const PlayerInputData& input = Record();
        EXPECT_EQ(input.joystickMove.active, c.Active);
        EXPECT_NEAR(input.joystickMove.direction.x, c.Direction.x, 1e-6f);
        EXPECT_NEAR(input.joystickMove.direction.y, c.Direction.y, 1e-6f);
        // Releases the keys and lets a frame apply it, so the next case starts with nothing held.
        Input::QueueReleaseAll();
        Frame();
    }
}

TEST_F(PlayerInput, WAndSAlsoDriveAVehicleAndSpaceIsJumpHeld) {
    OpenSandboxScreen();
    Keys({KeyCode::W, KeyCode::Space, KeyCode::Q});
    // Three frames with the keys down: these flags must last as long as the key and not only for
    // the first frame.
    Frame(3);
    EXPECT_TRUE(Record().isVehicleAccelerate);
    EXPECT_FALSE(Record().isVehicleBrake);
    EXPECT_TRUE(Record().isJumpButton);
    EXPECT_TRUE(Record().isSpaceshipRotateL);
    EXPECT_EQ(Record().joystickMove.direction, glm::vec2(0, 1));
    // W goes up in the same frame as S goes down, so the two do not cancel and the direction turns
    // straight to (0, -1).
    Keys({KeyCode::S}, {KeyCode::W, KeyCode::Space});
    Frame();
    EXPECT_FALSE(Record().isVehicleAccelerate);
    EXPECT_TRUE(Record().isVehicleBrake);
    EXPECT_FALSE(Record().isJumpButton);
    EXPECT_EQ(Record().joystickMove.direction, glm::vec2(0, -1));
}

TEST_F(PlayerInput, OneShotFlagsAreTrueForOneFrame) {
    UI_Ingame* screen = OpenSandboxScreen();
    ASSERT_NE(screen, nullptr);
    // The flags are set on the screen directly, in place of button presses. The next frame copies
    // them into the record and clears the one-shot ones on the screen.
    screen->IsRunButtonPressed = true;
    screen->IsAttackButtonPressed = true;
    screen->IsDetonatorButton = true;
    screen->IsObjectDelete = true;
    screen->IsVehicleMount = true;
    screen->IsJumpButtonPressed = true;  // held, not one-shot
    Frame();
    const PlayerInputData& input = Record();
    EXPECT_TRUE(input.isRunButton && input.isAttackButton && input.isDetonatorButton &&
                input.isObjectDelete && input.isVehicleMount);
    EXPECT_FALSE(screen->IsRunButtonPressed || screen->IsAttackButtonPressed || screen->IsDetonatorButton ||
                 screen->IsObjectDelete || screen->IsVehicleMount);
    // The flags were cleared on the screen, so this frame's record no longer has them. The jump
    // flag was left alone and stays true.
    Frame();
    EXPECT_FALSE(Record().isRunButton || Record().isAttackButton || Record().isDetonatorButton ||
                 Record().isObjectDelete || Record().isVehicleMount);
    EXPECT_TRUE(Record().isJumpButton);

    // Left Shift runs on its down edge only; Delete deletes every frame it is held.
    Keys({KeyCode::LeftShift, KeyCode::Delete});
    Frame();
    EXPECT_TRUE(Record().isRunButton);
    EXPECT_TRUE(Record().isObjectDelete);
    // Both keys are still held, which separates the edge from the level: running has stopped,
    // deleting goes on.
    Frame(2);
    EXPECT_FALSE(Record().isRunButton);
    EXPECT_TRUE(Record().isObjectDelete);
}

TEST_F(PlayerInput, AHeldMoveJoystickWinsOverTheKeysAndTheLookPadCopiesThePointer) {
    OpenSandboxScreen();
    // Gives the newly opened screen a frame to be in place before the pointers press on it.
    Frame();
    UIInput::PointerDown(1, {400, 500});   // 100 px = 50 units above the move joystick's centre
    UIInput::PointerDown(2, {1400, 400});  // right of the look joystick's centre, at its edge
    Keys({KeyCode::D});
    Frame();
    const PlayerInputData& input = Record();
    EXPECT_TRUE(input.joystickMove.active);
    // D is held all the while, yet x stays 0: the joystick replaces the keys and is not added to
    // them. Its length is kept too, 50 of 100 units giving 0.5, where the keys would give 1.
    EXPECT_NEAR(input.joystickMove.direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(input.joystickMove.direction.y, 0.5f, 1e-5f);
    EXPECT_TRUE(input.joystickRotate.active);
    EXPECT_NEAR(input.joystickRotate.direction.x, 1.0f, 1e-5f);
    UIInput::PointerUp(1, {400, 500});
    Frame();
    EXPECT_EQ(Record().joystickMove.direction, glm::vec2(1, 0));  // the keys again
}

TEST_F(PlayerInput, TheHideAndSeekScreenGivesOnlyWalkingAndLooking) {
    // Set on the screen that loses, to show that its buttons do not leak into the record while the
    // other screen is open.
    OpenSandboxScreen()->IsAttackButtonPressed = true;
    OpenHideAndSeekScreen();  // both open: this one wins
    Keys({KeyCode::W, KeyCode::Space, KeyCode::LeftShift});
    Frame(2);
    const PlayerInputData& input = Record();
    EXPECT_EQ(input.joystickMove.direction, glm::vec2(0, 1));
    EXPECT_TRUE(input.joystickMove.active);
    // Space, Left Shift and W are all down, but through this screen W only walks: it does not
    // accelerate a vehicle as it does in the sandbox.
    EXPECT_FALSE(input.isJumpButton);
    EXPECT_FALSE(input.isRunButton);
    EXPECT_FALSE(input.isAttackButton);
    EXPECT_FALSE(input.isVehicleAccelerate);
}
