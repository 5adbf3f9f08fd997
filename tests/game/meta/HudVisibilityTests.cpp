// The shipped in-game screen's conditional parts over a run of player states: on foot, beside a
// vehicle, driving a car, on foot again, a tool in hand.
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIInput.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/characters/player/Player.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/combat/vehicles/Vehicle_Car.h"
#include "game/frame/Facade.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/services/AdsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;
using namespace game;

namespace {

// A car that is only its class: no wheels to drive.
class StandInCar : public Vehicle_Car {
public:
    // The base class's own versions of these methods don't run, so mounting changes only what the
    // test sets by hand.
    void Start() override {}
    void Update() override {}
    void OnPlayerMount(VehicleDriver&) override {}
    void OnPlayerUnmount(VehicleDriver&) override {}
    void Control(PlayerInputData) override {}
    float Speed() const override { return 0.0f; }
};

// Boots the real screen from the content folder. Screen size, input, ad requests and content are
// global, so SetUp clears what an earlier test may have left and TearDown resets it again.
class HudVisibility : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Screen::SetResolution(1920, 1080, false);
        UIInput::Reset();
        game::test::ClearPendingAdsRequests();
        RegisterGameSystems();
        // Old scene sources go first, then the root is set, and only then are tables and scenes
        // taken from it; the order matters because both depend on the root.
        SceneManager::ClearSources();
        Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        LoadContentTables();
        Content::InstallScenes();
    }
    void TearDown() override {
        game::test::ClearPendingAdsRequests();
        Input::Reset();
        UIInput::Reset();
        Screen::Reset();
        GameTest::TearDown();
        Content::ClearCache();
    }
    // Returns null when there is no UIMain, so callers assert the result before using it.
    UI_Ingame* Boot() {
        Loop->Boot("Map_Sandbox");
        Frame(2);
        return UIMain::Instance() ? UIMain::Instance()->Get<UI_Ingame>() : nullptr;
    }
    // Whether each named part of the screen is shown (active in the hierarchy).
    std::map<std::string, bool> Shown(UI_Ingame* screen) {
        static const std::map<std::string, std::string> parts = {
            {"mount", "MountControls/VehicleMountButton"},
            {"jump", "JumpButton"},
            {"run", "RunButton"},
            {"select", "SelectObjectButton"},
            {"weaponAim", "WeaponAimJoystick"},
            {"pedal", "VehicleControls/VehicleAccelerateButton"},
            {"up", "VehicleControls/HelicopterUpButton"},
            {"roll", "VehicleControls/SpaceshipLeftButton"},
            {"speed", "VehicleControls/SpeedText"},
        };
        std::map<std::string, bool> shown;
        for (const auto& [name, path] : parts) {
            // A path that is not found fails the test but still gets an entry with false, so the
            // comparison of whole maps goes on and shows the other parts too.
            Transform* t = screen->GetTransform()->Find(path);
            EXPECT_NE(t, nullptr) << path;
            // Asks for the state in the hierarchy, because a button may be active itself while the
            // group above it is switched off.
            shown[name] = t && t->GetGameObject()->ActiveInHierarchy();
        }
        return shown;
    }
};

}  // namespace

TEST_F(HudVisibility, EachSituationShowsItsOwnControls) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    const auto players = Object::FindObjectsOfType<Player>();
    ASSERT_EQ(players.size(), 1u);
    EcsWorld& world = *players[0]->GetEcsWorld();
    const int playerEntity = players[0]->EcsEntity();
    VehicleDriver* driver = world.GetPool<RefComponent<VehicleDriver>>().Get(playerEntity).Value.Get();
    ASSERT_NE(driver, nullptr);
    StandInCar* car = GameObject::Create("Car")->AddComponent<StandInCar>();

    using Parts = std::map<std::string, bool>;
    // Spreads four flags over the nine parts: jump, run and select share the on-foot flag, and the
    // speed text goes with the pedal. Lift and roll stay false throughout, as the only vehicle
    // here is a car.
    auto parts = [](bool mount, bool onFoot, bool weaponAim, bool pedal) {
        return Parts{{"mount", mount},   {"jump", onFoot},         {"run", onFoot},
                     {"select", onFoot}, {"weaponAim", weaponAim}, {"pedal", pedal},
                     {"up", false},      {"roll", false},          {"speed", pedal}};
    };
    struct Step {
        const char* Name;
        std::function<void()> Do;
        Parts Expected;
    };
    // The steps build on each other and can't be reordered: the weapon equipped in the second is
    // still in hand when the player leaves the car in the fifth, which is why the aim joystick
    // returns without a new equip message.
    const Step steps[] = {
        {"spawned", [] { Messenger::Send<UIEvent_PlayerSpawned>(); }, parts(false, true, false, false)},
        {"a shootable in hand", [] { Messenger::Send<UIEvent_EquipWeapon1>(); },
         parts(false, true, true, false)},
        {"in the car's zone",
         [&] {
             // The zone message carries no data, so the mark has to be in the world before it is
             // sent.
             world.GetPool<PlayerNearVehicle>().Add(playerEntity);
             Messenger::Send<UIEvent_VehicleZoneChange>();
         },
         parts(true, true, true, false)},
        {"driving the car",
         [&] {
             world.GetPool<PlayerNearVehicle>().Del(playerEntity);  // mounting clears the zone mark
             Messenger::Send<UIEvent_VehicleZoneChange>();
             // The driver gets its car before the mount message for the same reason. The mount
             // button stays on although the zone mark is gone, since driving alone is enough to
             // show it.
             driver->SetVehicleControlled(car);
             Messenger::Send<UIEvent_VehicleMount>();
         },
         parts(true, false, false, true)},
        {"on foot again",
         [&] {
             driver->SetVehicleControlled(nullptr);
             Messenger::Send<UIEvent_VehicleUnmount>();
         },
         parts(false, true, true, false)},
        {"a melee weapon in hand", [] { Messenger::Send<UIEvent_EquipWeapon2>(); },
         parts(false, true, false, false)},
        {"a tool in hand", [] { Messenger::Send<UIEvent_EquipWeapon3>(); }, parts(false, true, true, false)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        // No frame runs between the message and the check, so the parts must have switched by the
        // time Send returns.
        step.Do();
        EXPECT_EQ(Shown(screen), step.Expected);
    }
}

TEST_F(HudVisibility, ARecordWithoutConditionShowsItsObjects) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    GameObject* part = GameObject::Create("AlwaysShown");
    // Starts switched off, so the part can only become active through the screen's refresh.
    part->SetActive(false);
    // The null condition counts as met, whatever the player's state. Two opposite messages follow,
    // mount and unmount, and neither may hide the part.
    screen->conditionVisibility.push_back({nullptr, {ObjRef<GameObject>(part)}});
    Messenger::Send<UIEvent_VehicleMount>();
    EXPECT_TRUE(part->ActiveSelf());
    Messenger::Send<UIEvent_VehicleUnmount>();
    EXPECT_TRUE(part->ActiveSelf());
}
