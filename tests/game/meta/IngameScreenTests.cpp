// The shipped sandbox in-game screen: its touch buttons, pressed with real pointer events, drive
// the player-input record through the content's bindings.
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/ShippedScenes.h"
#include "game/characters/health/Health.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/player/Player.h"
#include "game/characters/playerspawn/PlayerSpawnComponents.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"
#include "game/frame/ui/FlyText.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/SelectObjectCatalogue.h"
#include "game/meta/ingame/UI_ClearAllButton.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/meta/ingame/UI_RespawnPlayer.h"
#include "game/services/AdsTestSupport.h"
#include "game/services/ads/ProxyAds.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/PlacingComponents.h"

#include "game/meta/selectobject/UI_SelectObject.h"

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
        game::test::ClearPendingAdsRequests();
        game::test::UseShippedScenes();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        game::test::ClearPendingAdsRequests();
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

// A vehicle that only reports a speed.
class StandInVehicle : public Vehicle {
public:
    float speed = 0.0f;
    void OnPlayerMount(VehicleDriver&) override {}
    void OnPlayerUnmount(VehicleDriver&) override {}
    void Control(PlayerInputData) override {}
    float Speed() const override { return speed; }
    bool HasDriver() const override { return true; }
};

// A condition that reads one member of the player's state.
class ShowWhile : public UIStateCondition {
public:
    explicit ShowWhile(std::function<bool(const UIEventPlayerState&)> test) : _test(std::move(test)) {}
    bool IsDone(const UIEventPlayerState& state) const override { return _test(state); }

private:
    std::function<bool(const UIEventPlayerState&)> _test;
};

Player* ThePlayer() {
    const auto players = Object::FindObjectsOfType<Player>();
    return players.size() == 1 ? players[0] : nullptr;
}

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
    const char* groups[] = {"WeaponControls", "DetonatorControls", "ToolControls",
                            "ObjectControls", "MountControls",     "VehicleControls"};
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
        // Within its group a button may be one kind's only (the roll and lift buttons).
        part(c.Button.c_str())->SetActive(true);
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

// Each screen message moves the player's state as its row says, and every message, handled or
// not, refreshes the conditional HUD parts.
TEST_F(IngameScreen, ThePlayerStateFollowsEachMessageAndEveryMessageRefreshesTheHud) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    EcsWorld& world = *player->GetEcsWorld();
    const int playerEntity = player->EcsEntity();
    GameObject* vehicleObject = GameObject::Create("StandInVehicle");
    StandInVehicle* vehicle = vehicleObject->AddComponent<StandInVehicle>();
    VehicleDriver* driver = world.GetPool<RefComponent<VehicleDriver>>().Has(playerEntity)
                                ? world.GetPool<RefComponent<VehicleDriver>>().Get(playerEntity).Value.Get()
                                : nullptr;
    ASSERT_NE(driver, nullptr) << "the shipped player can drive";

    // One conditional part that counts its refreshes: shown on every odd check.
    GameObject* part = GameObject::Create("CountedPart");
    int checks = 0;
    screen->conditionVisibility.push_back(
        {std::make_unique<ShowWhile>([&checks](const UIEventPlayerState&) { return ++checks % 2 == 1; }),
         {ObjRef<GameObject>(part)}});
    const UIEventPlayerState& state = *screen->playerState;
    EXPECT_EQ(state.WeaponID, 1) << "the first start weapon, a shootable, is in hand from the spawn";

    struct Row {
        const char* Name;
        std::function<void()> Before;
        std::function<void()> Send;
        bool IsNearVehicle, IsVehicle, IsObjectSelect;
        int WeaponID;
        bool HasVehicle;
    };
    const Row rows[] = {
        {"select", [] {}, [] { Messenger::Send<UIEvent_ObjectSelect>(); }, false, false, true, 1, false},
        {"weapon 3", [] {}, [] { Messenger::Send<UIEvent_EquipWeapon3>(); }, false, false, true, 3, false},
        {"weapon 5 ignored", [] {}, [] { Messenger::Send<UIEvent_EquipWeapon5>(); }, false, false, true, 3,
         false},
        {"weapon 6 ignored", [] {}, [] { Messenger::Send<UIEvent_EquipWeapon6>(); }, false, false, true, 3,
         false},
        {"deselect", [] {}, [] { Messenger::Send<UIEvent_ObjectDeselect>(); }, false, false, false, 3, false},
        {"near", [&] { world.GetPool<PlayerNearVehicle>().Add(playerEntity); },
         [] { Messenger::Send<UIEvent_VehicleZoneChange>(); }, true, false, false, 3, false},
        {"mount", [&] { driver->SetVehicleControlled(vehicle); },
         [] { Messenger::Send<UIEvent_VehicleMount>(); }, true, true, false, 3, true},
        {"weapon 1", [] {}, [] { Messenger::Send<UIEvent_EquipWeapon1>(); }, true, true, false, 1, true},
        {"unmount", [&] { driver->SetVehicleControlled(nullptr); },
         [] { Messenger::Send<UIEvent_VehicleUnmount>(); }, true, false, false, 1, false},
        {"away", [&] { world.GetPool<PlayerNearVehicle>().Del(playerEntity); },
         [] { Messenger::Send<UIEvent_VehicleZoneChange>(); }, false, false, false, 1, false},
        {"weapon 4", [] {}, [] { Messenger::Send<UIEvent_EquipWeapon4>(); }, false, false, false, 4, false},
        {"weapon 2", [] {}, [] { Messenger::Send<UIEvent_EquipWeapon2>(); }, false, false, false, 2, false},
        {"select again", [] {}, [] { Messenger::Send<UIEvent_ObjectSelect>(); }, false, false, true, 2,
         false},
        {"mount again", [&] { driver->SetVehicleControlled(vehicle); },
         [] { Messenger::Send<UIEvent_VehicleMount>(); }, false, true, true, 2, true},
        {"spawned", [] {}, [] { Messenger::Send<UIEvent_PlayerSpawned>(); }, false, false, false, 0, false},
        {"weapon 0", [] { Messenger::Send<UIEvent_EquipWeapon2>(); },
         [] { Messenger::Send<UIEvent_EquipWeapon0>(); }, false, false, false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        row.Before();
        const int before = checks;
        row.Send();
        EXPECT_EQ(checks, before + 1);
        EXPECT_EQ(part->ActiveSelf(), checks % 2 == 1);
        EXPECT_EQ(state.IsNearVehicle, row.IsNearVehicle);
        EXPECT_EQ(state.IsVehicle, row.IsVehicle);
        EXPECT_EQ(state.IsObjectSelect, row.IsObjectSelect);
        EXPECT_EQ(state.WeaponID, row.WeaponID);
        EXPECT_EQ(state.Vehicle.Get(), row.HasVehicle ? vehicle : nullptr);
        EXPECT_EQ(state.VehicleWeapons, 0);
    }

    // Once the screen is gone, its state hears nothing more.
    screen->Hide();
    Frame();
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_Ingame>());
    const int before = checks;
    Messenger::Send<UIEvent_ObjectSelect>();
    EXPECT_EQ(checks, before);
}

// While driving, the speed readout shows km/h with one decimal.
TEST_F(IngameScreen, DrivingAtTenMetresASecondReads36) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    EcsWorld& world = *player->GetEcsWorld();
    StandInVehicle* vehicle = GameObject::Create("StandInVehicle")->AddComponent<StandInVehicle>();
    world.GetPool<RefComponent<VehicleDriver>>()
        .Get(player->EcsEntity())
        .Value->SetVehicleControlled(vehicle);
    Messenger::Send<UIEvent_VehicleMount>();
    vehicle->speed = 10.0f;
    Frame();
    ASSERT_TRUE(screen->_speedTxt);
    EXPECT_EQ(screen->_speedTxt->text, "36.0");
    vehicle->speed = 2.5f / 3.6f;
    Frame();
    EXPECT_EQ(screen->_speedTxt->text, "2.5");
}

// The flash follows the curve over 0.25 s of scaled time, stands still while time is stopped,
// and a second hit runs its own flash beside the first.
TEST_F(IngameScreen, TheDamageFlashFollowsItsCurveOnScaledTime) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    CanvasGroup* flash = screen->_playerDamageCG.Get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->alpha, 0.0f);
    ASSERT_EQ(screen->_playerDamageTime, 0.25f);
    const AnimationCurve& curve = screen->_playerDamageAlpha;
    ASSERT_GT(curve.Evaluate(0.25f), 0.5f) << "the shipped flash shows";

    Messenger::Send<UIEvent_PlayerDamaged>();
    EXPECT_EQ(flash->alpha, curve.Evaluate(0.0f));  // the first step runs at once
    for (int frame = 1; frame <= 16; ++frame) {
        Frame();
        EXPECT_FLOAT_EQ(flash->alpha, curve.Evaluate(frame / 16.0f)) << "frame " << frame;
    }
    Frame(2);
    EXPECT_FLOAT_EQ(flash->alpha, curve.Evaluate(1.0f));

    // Stopped time holds the flash where it is (the frame that stops time still carries the
    // step of the frame before it).
    Messenger::Send<UIEvent_PlayerDamaged>();
    Frame(4);
    EXPECT_FLOAT_EQ(flash->alpha, curve.Evaluate(4 / 16.0f));
    engine::Time::SetTimeScale(0.0f);
    Frame();
    const float held = flash->alpha;
    EXPECT_FLOAT_EQ(held, curve.Evaluate(5 / 16.0f));
    Frame(8);
    EXPECT_FLOAT_EQ(flash->alpha, held);
    engine::Time::SetTimeScale(1.0f);
    Frame();

    // A second hit while the first still runs starts its own flash from the beginning (the later
    // routine writes last in the frames they share).
    Messenger::Send<UIEvent_PlayerDamaged>();
    for (int frame = 1; frame <= 16; ++frame) {
        Frame();
        EXPECT_FLOAT_EQ(flash->alpha, curve.Evaluate(frame / 16.0f)) << "frame " << frame;
    }
}

// Gone player: the respawn window opens once with one death sound; its button asks for a new
// player and the respawn interstitial; the window closes once the player is back, and the new
// player's health is shown by the bar. Entering the map shows no respawn window.
TEST_F(IngameScreen, RemovingThePlayerOpensTheRespawnWindowWhoseButtonBringsItBack) {
    AudioEngine::Open(AudioEngine::Output::Headless);
    LogCapture capture;
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    auto deaths = [] {
        int count = 0;
        for (const auto& play : AudioEngine::Headless()->Plays())
            count += play.Clip == "Audio/PlayerDeath.wav";
        return count;
    };
    UIMain* ui = UIMain::Instance();
    EXPECT_FALSE(ui->IsOpen<UI_RespawnPlayer>());
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    Image* bar = screen->CurrentHealth();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(player->GetComponent<Health>()->_currHPImage.Get(), bar) << "bound when the screen opened";

    std::unordered_set<int> destroyed;
    EcsFactory::Destroy(player->EcsEntity(), *player->GetEcsWorld(), destroyed, true);
    Frame(3);
    ASSERT_TRUE(ui->IsOpen<UI_RespawnPlayer>());
    EXPECT_EQ(deaths(), 1);
    EXPECT_EQ(ThePlayer(), nullptr);

    UI_RespawnPlayer* window = ui->Get<UI_RespawnPlayer>();
    ASSERT_TRUE(window->_button);
    window->_button->onClick.Invoke();
    EXPECT_EQ(game::test::PendingInterstitials(), std::vector<std::string>{"respawn player"});
    Frame(3);
    EXPECT_FALSE(ui->IsOpen<UI_RespawnPlayer>());
    EXPECT_EQ(deaths(), 1);
    Player* second = ThePlayer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Health>()->_currHPImage.Get(), bar) << "bound after the respawn request";
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
}

namespace {

// A catalogue of three available contents, one of them ad-locked after two placings.
class StandInCatalogue : public SelectObjectCatalogue {
public:
    std::optional<Entry> EntryOf(const ObjectPlaceHelper&) const override {
        return Entry{"crate", {}, 2, false};
    }
    std::vector<std::string> AvailableContentIds() const override { return {"crate", "ball", "ramp"}; }
};

struct CatalogueScope {
    explicit CatalogueScope(const SelectObjectCatalogue* c) { SelectObjectCatalogue::Current = c; }
    ~CatalogueScope() { SelectObjectCatalogue::Current = nullptr; }
};

SandboxSharedData& Sandbox() {
    return *dynamic_cast<SandboxSharedData*>(Facade::SharedData.get());
}

}  // namespace

// The badge counts the available contents never announced; the count text shows the placings
// left only while an ad locks the selected object, never below 0; without a catalogue or a
// selection both stay blank.
TEST_F(IngameScreen, TheSelectButtonsBadgeAndCountFollowTheCatalogue) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    UIPanel* badge = screen->_newSelectButtonPanel.Get();
    Text* count = screen->_selectButtonCountText.Get();
    ASSERT_TRUE(badge && count && badge->_text);
    EXPECT_FALSE(badge->GetGameObject()->ActiveSelf()) << "no catalogue: no badge";
    EXPECT_EQ(count->text, "");

    StandInCatalogue catalogue;
    CatalogueScope scope(&catalogue);
    ContentsState& contents = Facade::State().ContentsState;
    contents.GetOrCreate("ball").WasNewNotification = true;
    screen->UpdateNewSelectButtonPanel();
    EXPECT_TRUE(badge->GetGameObject()->ActiveSelf());
    EXPECT_EQ(badge->_text->text, "2");
    contents.GetOrCreate("crate").WasNewNotification = true;
    contents.GetOrCreate("ramp").WasNewNotification = true;
    screen->UpdateNewSelectButtonPanel();
    EXPECT_FALSE(badge->GetGameObject()->ActiveSelf());

    screen->UpdateSelectButtonCountText();
    EXPECT_EQ(count->text, "") << "nothing selected";
    GameObject* crate = GameObject::Create("Crate");
    Sandbox().SetSelectedObject(crate->AddComponent<ObjectPlaceHelper>());
    struct Case {
        int Placed;
        bool UnlockedByAd;
        bool AdsDisabled;
        const char* Text;
    };
    const Case cases[] = {
        {0, false, false, ""},  {1, false, false, ""}, {2, false, false, "0"},
        {5, false, false, "0"}, {2, true, false, ""},  {2, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Placed);
        Sandbox().PlaceItemUseCountDictionary.Set("crate", c.Placed);
        Sandbox().UnlockAdsItems.clear();
        if (c.UnlockedByAd) Sandbox().UnlockAdsItems.insert("crate");
        Facade::State().GeneralState.IsRewardedAdsDisabled = c.AdsDisabled;
        screen->UpdateSelectButtonCountText();
        EXPECT_EQ(count->text, c.Text);
    }
}

// A fresh save points at the select button; clicking it completes that step, points at the
// lower tool joystick, asks for the "ui click" interstitial and equips the first start weapon
// again. Pressing the tool joystick completes the second step.
TEST_F(IngameScreen, TheTutorialPointersFollowTheSelectButtonAndTheToolJoystick) {
    LogCapture capture;
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    GameObject* hand1 = screen->tutorHand1.Get();
    GameObject* hand2 = screen->tutorHand2.Get();
    ASSERT_TRUE(hand1 && hand2);
    const TutorialState& tutorial = Facade::State().TutorialState;
    EXPECT_TRUE(hand1->ActiveSelf());
    EXPECT_FALSE(hand2->ActiveSelf());

    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    const WeaponHolder* holder = player->GetComponent<WeaponHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->WeaponConfig, nullptr);
    const std::string firstWeapon = holder->WeaponConfig->Id;
    const engine::EcsPackedEntityWithWorld weaponBefore = holder->Weapon;

    const glm::vec2 select = Middle(kScreen + "SelectObjectButton");
    UIInput::PointerDown(1, select);
    Frame();
    UIInput::PointerUp(1, select);
    // The click's request waits for the ads world's next update.
    EXPECT_EQ(game::test::PendingInterstitials(), std::vector<std::string>{"ui click"});
    Frame(2);
    EXPECT_TRUE(tutorial.IsClickSelectObjectCompleted);
    EXPECT_FALSE(hand1->ActiveSelf());
    EXPECT_TRUE(hand2->ActiveSelf());
    ASSERT_NE(holder->WeaponConfig, nullptr);
    EXPECT_EQ(holder->WeaponConfig->Id, firstWeapon);
    EXPECT_FALSE(holder->Weapon == weaponBefore) << "a new weapon object";
    EXPECT_FALSE(EcsFactory::IsValid(weaponBefore));
    EXPECT_EQ(capture.Texts(LogLevel::Warning), std::vector<std::string>{});

    // The hint that another object is needed brings the first pointer back.
    screen->ShowSelectAnotherObjectUI();
    EXPECT_FALSE(tutorial.IsClickSelectObjectCompleted);
    EXPECT_TRUE(hand1->ActiveSelf());
    screen->OnButton_SelectObject();
    // The select button opens the catalogue; the player closes it before reaching the joystick.
    UIMain* ui = UIMain::Instance();
    ASSERT_TRUE(ui->IsOpen<UI_SelectObject>());
    ui->Get<UI_SelectObject>()->Hide();
    Frame(40);
    ASSERT_FALSE(ui->IsOpen<UI_SelectObject>());

    const glm::vec2 tool = Middle(kScreen + "ToolControls/ToolJoystickBottom");
    UIInput::PointerDown(2, tool);
    Frame();
    UIInput::PointerUp(2, tool);
    Frame();
    EXPECT_TRUE(tutorial.IsTutorIngame2Completed);
    EXPECT_FALSE(hand1->ActiveSelf());
    EXPECT_FALSE(hand2->ActiveSelf());
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
}

// One floating hint of each kind at a time; once it has flown, the next one shows.
TEST_F(IngameScreen, AFloatingHintWaitsForTheOneStillFlying) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    auto flying = [] { return Object::FindObjectsOfType<FlyText>().size(); };
    screen->ShowSelectAnotherObjectUI();
    EXPECT_EQ(flying(), 1u);
    ASSERT_TRUE(screen->_selectAnotherObjectText && screen->_startSelectAnotherObjectPoint);
    EXPECT_EQ(screen->_selectAnotherObjectText->GetTransform()->LocalPosition(),
              screen->_startSelectAnotherObjectPoint->LocalPosition())
        << "it starts at its point";
    screen->ShowSelectAnotherObjectUI();
    EXPECT_EQ(flying(), 1u);
    screen->ShowFirstUseRewardUI();
    EXPECT_EQ(flying(), 2u);
    Frame(64);  // longer than any flight
    EXPECT_EQ(flying(), 0u);
    screen->ShowSelectAnotherObjectUI();
    EXPECT_EQ(flying(), 1u);

    // A content's first use shows the reward hint on the open screen, once.
    ContentsState& contents = Facade::State().ContentsState;
    EXPECT_TRUE(contents.SetWasFirstUse("crate"));
    EXPECT_TRUE(screen->_firstUseRewardText);
    Frame(64);
    EXPECT_FALSE(contents.SetWasFirstUse("crate"));
    EXPECT_EQ(flying(), 0u);
}

// Clear-all with rewarded ads off removes every touched placeable object at once, scene objects
// included, and locks the ad-unlocked contents again; with ads on nothing goes until a reward,
// and a reward that comes after the button is gone does nothing.
TEST_F(IngameScreen, ClearAllRemovesTouchedObjectsAtOnceOrAfterTheReward) {
    UI_Ingame* screen = Boot();
    ASSERT_NE(screen, nullptr);
    UI_ClearAllButton* button = screen->GetComponentInChildren<UI_ClearAllButton>();
    ASSERT_NE(button, nullptr);
    GameObject* adBadge = button->_adsView.Get();
    ASSERT_NE(adBadge, nullptr);
    EcsWorld& world = *Facade::SharedData->World;

    auto place = [&](const char* name, bool touched) {
        GameObject* o = GameObject::Create(name);
        ObjectPlaceHelper* helper = EcsFactory::RegisterInEcs(o->AddComponent<ObjectPlaceHelper>(), world);
        if (touched) world.GetPool<ObjectPlayerTouched>().Add(helper->EcsEntity());
        return ObjRef<GameObject>(o);
    };
    struct Case {
        bool AdsDisabled;
        bool Rewarded;
        bool Cleared;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(c.AdsDisabled ? "ads off" : c.Rewarded ? "rewarded" : "no reward");
        game::test::ClearPendingAdsRequests();
        Facade::State().GeneralState.IsRewardedAdsDisabled = c.AdsDisabled;
        Sandbox().UnlockAdsItems = {"crate"};
        ObjRef<GameObject> a = place("PlacedA", true), b = place("PlacedB", true),
                           untouched = place("Map", false);
        Frame();
        EXPECT_EQ(adBadge->ActiveSelf(), !c.AdsDisabled);
        button->OnButton_ClearAll();
        if (!c.AdsDisabled) {
            ASSERT_EQ(game::test::PendingRewardRequests().size(), 1u);
            EXPECT_EQ(game::test::PendingRewardRequests()[0]->ItemId, "deleteAll");
            if (c.Rewarded) game::test::PendingRewardRequests()[0]->OnSuccessfully();
        }
        Frame();
        EXPECT_EQ(!a && !b, c.Cleared);
        EXPECT_EQ(!a || !b, c.Cleared);
        EXPECT_TRUE(untouched);
        EXPECT_EQ(Sandbox().UnlockAdsItems.empty(), c.Cleared);
        for (auto* o : {a.Get(), b.Get(), untouched.Get()})
            if (o) Object::Destroy(o);
        Frame();
    }

    // The reward arrives after the button is gone: nothing happens.
    Facade::State().GeneralState.IsRewardedAdsDisabled = false;
    game::test::ClearPendingAdsRequests();
    ObjRef<GameObject> late = place("PlacedLate", true);
    button->OnButton_ClearAll();
    ASSERT_EQ(game::test::PendingRewardRequests().size(), 1u);
    const std::function<void()> reward = game::test::PendingRewardRequests()[0]->OnSuccessfully;
    Object::Destroy(button->GetGameObject());
    Frame();
    reward();
    Frame();
    EXPECT_TRUE(late);
}
