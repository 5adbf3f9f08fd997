// The shipped sandbox in-game screen: its touch buttons, pressed with real pointer events, drive
// the player-input record through the content's bindings.
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class IngameScreen : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Screen::SetResolution(1920, 1080, false);
        UIInput::Reset();
        RegisterGameSystems();
        SceneManager::ClearSources();
        Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        LoadContentTables();
        Content::InstallScenes();
    }
    void TearDown() override {
        Input::Reset();
        UIInput::Reset();
        Screen::Reset();
        GameTest::TearDown();
        Content::ClearCache();
    }

    UI_Ingame* Boot() {
        Loop->Boot("Map_Sandbox");
        Frame(2);
        return UIMain::Instance() ? UIMain::Instance()->Get<UI_Ingame>() : nullptr;
    }
    const PlayerInputData& Record() {
        const auto games = Object::FindObjectsOfType<AGame>();
        EXPECT_EQ(games.size(), 1u);
        return games[0]->SharedData()->EventsBus->GetEventBodySingleton<PlayerInputData>();
    }
    // The middle of a screen object's rectangle, in screen pixels.
    static glm::vec2 Middle(const std::string& path) {
        const GameObject* o = GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        const auto corners = ui::ScreenCorners(*o);
        return (corners[0] + corners[2]) * 0.5f;
    }
};

const std::string kScreen = "Canvas/UI/UI_Ingame(Clone)/";

}  // namespace

// Every button flag, pressed and released by pointer: a one-shot flag reaches exactly one frame
// of input however long the finger stays; a held flag lasts from press to release.
TEST_F(IngameScreen, EachButtonFlagReachesTheInputAsOneShotOrHeld) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    // The situational groups are shown here by hand; in play the player's state shows them.
    auto part = [&](const char* path) {
        Transform* t = screen->GetTransform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->GetGameObject() : nullptr;
    };
    const char* groups[] = {"WeaponControls", "DetonatorControls", "ObjectControls", "MountControls",
                            "VehicleControls"};
    for (const char* group : groups) ASSERT_NE(part(group), nullptr);
    Frame();
    struct Case {
        std::string Button;
        bool PlayerInputData::*Read;
        bool Held;
    };
    const Case cases[] = {
        {"JumpButton", &PlayerInputData::isJumpButton, true},
        {"RunButton", &PlayerInputData::isRunButton, false},
        {"WeaponControls/AttackButton", &PlayerInputData::isAttackButton, false},
        {"DetonatorControls/DetonatorButton", &PlayerInputData::isDetonatorButton, false},
        {"ObjectControls/ObjectTurnLeftButton", &PlayerInputData::isObjectRotateL, true},
        {"ObjectControls/ObjectTurnRightButton", &PlayerInputData::isObjectRotateR, true},
        {"ObjectControls/ObjectDeleteButton", &PlayerInputData::isObjectDelete, false},
        {"MountControls/VehicleMountButton", &PlayerInputData::isVehicleMount, false},
        {"VehicleControls/VehicleAccelerateButton", &PlayerInputData::isVehicleAccelerate, true},
        {"VehicleControls/VehicleBrakeButton", &PlayerInputData::isVehicleBrake, true},
        {"VehicleControls/SpaceshipLeftButton", &PlayerInputData::isSpaceshipRotateL, true},
        {"VehicleControls/SpaceshipRightButton", &PlayerInputData::isSpaceshipRotateR, true},
        {"VehicleControls/HelicopterUpButton", &PlayerInputData::isHelicopterUp, true},
        {"VehicleControls/HelicopterDownButton", &PlayerInputData::isHelicopterDown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        // Situational buttons share places; only the button's own group is shown.
        for (const char* group : groups) part(group)->SetActive(c.Button.starts_with(group));
        Frame();
        const glm::vec2 at = Middle(kScreen + c.Button);
        ASSERT_EQ(UIInput::Raycast(at), GameObject::Find(kScreen + c.Button));
        UIInput::PointerDown(1, at);
        bool seen[3] = {};
        for (bool& s : seen) {
            Frame();
            s = Record().*c.Read;
        }
        EXPECT_EQ(seen[0], true);
        EXPECT_EQ(seen[1], c.Held);
        EXPECT_EQ(seen[2], c.Held);
        UIInput::PointerUp(1, at);
        Frame();
        EXPECT_FALSE(Record().*c.Read);
        // Nothing else was pressed along the way.
        PlayerInputData others = Record();
        others.joystickRotate = {};
        EXPECT_EQ(others, PlayerInputData{});
    }
}
