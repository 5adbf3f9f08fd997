/*
 * Drives the sandbox HUD from events, per-frame polling and direct calls to its update methods.
 * Start fills the icon, counter and badge, then registers playerState, whose OnStateChange reruns
 * the visibility conditions; OnDestroy undoes these subscriptions. The icon and counter look up
 * the sandbox's selected object afresh on each call. The tutorial pointers follow two saved flags,
 * so code here that changes a flag must call UpdateTutorHands afterwards.
 */
#include "game/meta/ingame/UI_Ingame.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/ui/TextFormat.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Helper.h"
#include "game/meta/ingame/SelectObjectCatalogue.h"
#include "game/meta/selectobject/UI_SelectObject.h"
#include "game/services/ads/ProxyAds.h"
#include "game/world/modes/SandboxGame.h"

#include <algorithm>

namespace game {

void ConditionVisibleCheck::Check(const UIEventPlayerState& playerState) {
    // A record with no condition shows its objects, unlike a null entry inside Or or And, which
    // counts as not holding.
    const bool show = !condition || condition->IsDone(playerState);
    for (const auto& object : objects)
        if (engine::GameObject* o = object.Get()) o->SetActive(show);
}

namespace {

SandboxSharedData* Sandbox() {
    // Null when there is no shared data or the running mode is not the sandbox, so callers must
    // test the result.
    return dynamic_cast<SandboxSharedData*>(Facade::SharedData.get());
}

// The catalogue entry of the sandbox's selected object, when there is a catalogue and a selection.
std::optional<SelectObjectCatalogue::Entry> SelectedEntry() {
    const SelectObjectCatalogue* catalogue = SelectObjectCatalogue::Current;
    SandboxSharedData* sandbox = Sandbox();
    if (!catalogue || !sandbox) return std::nullopt;
    const ObjectPlaceHelper* selected = sandbox->SelectedObject();
    if (!selected) return std::nullopt;
    return catalogue->EntryOf(*selected);
}

// A floating text from `prefab` under `parent`, started at `start`; none without a template.
FlyText* ShowFlyText(const FlyText* prefab, engine::Transform* parent, const engine::Transform* start) {
    if (!prefab) {
        engine::Log::Warning("UI_Ingame: GameSettings has no floating-text template for this hint");
        return nullptr;
    }
    FlyText* text = engine::Instantiate(prefab, parent, false);
    if (!text) return nullptr;
    // Screen points are placed by their anchors: a sibling takes the point's anchored position.
    engine::Transform* t = text->GetTransform();
    if (start && start->Parent() == parent)
        t->SetLocalPosition(start->LocalPosition());
    else if (start)
        t->SetPosition(start->Position());
    text->Show(false);
    return text;
}

}  // namespace

void UI_Ingame::Start() {
    UpdateSelectObjectIcon();
    UpdateSelectButtonCountText();
    UpdateNewSelectButtonPanel();
    playerState->RegisterEvents();
    _updateContentToken = playerState->OnStateChange.Add([this] { UpdateContent(); });
    // Applies the conditions once now, so the HUD is right before the first state change arrives.
    UpdateContent();
    Messenger::AddListener<UIEvent_PlayerDamaged>(MessageHandler::Of(this, &UI_Ingame::OnPlayerDamaged));
    if (engine::CanvasGroup* flash = _playerDamageCG.Get()) flash->alpha = 0.0f;
    UpdateTutorHands();
}

void UI_Ingame::OnDestroy() {
    playerState->UnregisterEvents();
    playerState->OnStateChange.Remove(_updateContentToken);
    // The listener is identified by object and method, so this pair must match the one added in
    // Start.
    Messenger::RemoveListener<UIEvent_PlayerDamaged>(MessageHandler::Of(this, &UI_Ingame::OnPlayerDamaged));
}

void UI_Ingame::Update() {
    if (const Vehicle* vehicle = playerState->Vehicle.Get())
        if (engine::Text* speed = _speedTxt.Get())
            speed->SetText(engine::Format("{0:f1}", vehicle->Speed() * 3.6f));
    TutorialState& tutorial = Facade::State().TutorialState;
    const engine::Joystick* tool = ToolJoystickBottom.Get();
    // The second tutorial step ends at the first press of the tool joystick, and the flag then
    // keeps this block from running again. The first step is not checked: an early press completes
    // the second one too, and its pointer then stays hidden.
    if (!tutorial.IsTutorIngame2Completed && tool && tool->IsPressed()) {
        tutorial.IsTutorIngame2Completed = true;
        UpdateTutorHands();
    }
}

bool UI_Ingame::Validate(std::string_view prefix) const {
    bool ok = true;
    for (std::size_t i = 0; i < conditionVisibility.size(); ++i) {
        const UIStateCondition* condition = conditionVisibility[i].condition.get();
        const std::string record =
            std::string(prefix) + ": conditionVisibility[" + std::to_string(i) + "].condition";
        // A record with no condition passes, since Check shows its objects unconditionally. With
        // the prefix HUD, a null first entry in the list of record 2 is logged as HUD:
        // conditionVisibility[2].condition._conditions[0]; Condition is null.
        if (condition && !condition->Validate(record)) ok = false;
    }
    return ok;
}

void UI_Ingame::UpdateContent() {
    // If two records name the same object, the later one decides whether it shows.
    for (ConditionVisibleCheck& check : conditionVisibility) check.Check(*playerState);
}

void UI_Ingame::UpdateTutorHands() {
    const TutorialState& tutorial = Facade::State().TutorialState;
    // The two tests exclude each other, so at most one pointer shows: the first while the select
    // step is open, the second once only the joystick step is left, and none when both are
    // completed.
    if (engine::GameObject* hand = tutorHand1.Get()) hand->SetActive(!tutorial.IsClickSelectObjectCompleted);
    if (engine::GameObject* hand = tutorHand2.Get())
        hand->SetActive(tutorial.IsClickSelectObjectCompleted && !tutorial.IsTutorIngame2Completed);
}

void UI_Ingame::UpdateSelectObjectIcon() {
    const auto entry = SelectedEntry();
    // With no entry the icon keeps the sprite it had.
    if (engine::Image* icon = selectButtonIcon.Get(); icon && entry) icon->SetSprite(entry->Icon);
}

void UI_Ingame::UpdateSelectButtonCountText() {
    engine::Text* label = _selectButtonCountText.Get();
    if (!label) return;
    const auto entry = SelectedEntry();
    // The dereference of MaxFreeUseCount further down relies on IsLockOnAds being true only for an
    // entry that has a limit.
    if (!entry || !ProxyAds::IsLockOnAds(entry->Id, entry->MaxFreeUseCount, entry->IsUnlockedByPoints)) {
        label->SetText("");
        return;
    }
    // Sandbox() needs no null test here, because SelectedEntry gives an entry only when the
    // sandbox data exists.
    const auto& counts = Sandbox()->PlaceItemUseCountDictionary;
    // An id without a record counts as 0 placed. A limit of 3 with 1 placed shows 2; with 5 placed
    // it shows 0.
    const int placed = counts.ContainsKey(entry->Id) ? counts.Get(entry->Id) : 0;
    // Clear-all re-locks an entry that an ad had unlocked, perhaps placed beyond its limit:
    // "no placings left" then, not a negative count.
    label->SetText(std::to_string(std::max(0, *entry->MaxFreeUseCount - placed)));
}

void UI_Ingame::UpdateNewSelectButtonPanel() {
    UIPanel* badge = _newSelectButtonPanel.Get();
    if (!badge) return;
    const SelectObjectCatalogue* catalogue = SelectObjectCatalogue::Current;
    if (!catalogue) {
        badge->Hide();
        return;
    }
    const std::vector<std::string> available = catalogue->AvailableContentIds();
    const int seen = Facade::State().ContentsState.GetWasNewNotificationCount(available);
    const int count = static_cast<int>(available.size());
    // With 5 available and 3 seen the badge reads 2; with 5 seen it hides instead of reading 0.
    if (seen >= count) {
        badge->Hide();
        return;
    }
    badge->Show();
    badge->SetText(std::to_string(count - seen));
}

void UI_Ingame::OnButton_SelectObject() {
    UI_SelectObject* catalogue = nullptr;
    // TryGetPrefab serves only as a test that the screen's prefab exists; the screen that is shown
    // comes from Get.
    if (UIMain* ui = UIMain::Instance(); ui && ui->TryGetPrefab(catalogue))
        if (UI_SelectObject* screen = ui->Get<UI_SelectObject>()) screen->Show();
    const WeaponsConfig* weapons = Facade::Settings().WeaponsConfig.Get();
    // A missing start weapon only logs a warning, and the tutorial step and ad request below still
    // go ahead. Without a running scene's event bus nothing is equipped and nothing is logged.
    if (!weapons || weapons->StartWeapons.empty() || !weapons->StartWeapons[0].Get()) {
        engine::Log::Warning("UI_Ingame: WeaponsConfig has no first start weapon to equip for placing");
    } else if (const auto& shared = Facade::SharedData; shared && shared->EventsBus) {
        EquipWeaponEvent& equip = shared->EventsBus->NewEventSingleton<EquipWeaponEvent>();
        equip.WeaponConfig = weapons->StartWeapons[0].Get();
        equip.AmmoCount = 0;
        equip.IsForceSetAmmo = false;
    }
    TutorialState& tutorial = Facade::State().TutorialState;
    if (!tutorial.IsClickSelectObjectCompleted) {
        tutorial.IsClickSelectObjectCompleted = true;
        UpdateTutorHands();
    }
    ProxyAds::AddTryShowAdsInterstitialEvent("ui click");
}

void UI_Ingame::ShowSelectAnotherObjectUI() {
    // A call while the hint still flies does nothing, not even to the tutorial flag. Without a
    // template the reference stays empty, so each call warns again and still brings the first
    // pointer back.
    if (_selectAnotherObjectText) return;
    _selectAnotherObjectText =
        engine::ObjRef<FlyText>(ShowFlyText(Facade::Settings().SelectAnotherObjectFlyTextPrefab.Get(),
                                            GetTransform(), _startSelectAnotherObjectPoint.Get()));
    // The first pointer shows the select button again: choosing another object is the way out.
    TutorialState& tutorial = Facade::State().TutorialState;
    if (tutorial.IsClickSelectObjectCompleted) {
        tutorial.IsClickSelectObjectCompleted = false;
        UpdateTutorHands();
    }
}

void UI_Ingame::ShowFirstUseRewardUI() {
    if (_firstUseRewardText) return;
    _firstUseRewardText =
        engine::ObjRef<FlyText>(ShowFlyText(Facade::Settings().FirstUseRewardFlyTextPrefab.Get(),
                                            GetTransform(), _startFirstUseRewardPoint.Get()));
}

void UI_Ingame::OnPlayerDamaged() {
    // Each hit runs its own flash; the later one wins the frames they share.
    StartRoutine(Helper::Crt(_playerDamageTime, [this](float progress) {
        if (engine::CanvasGroup* flash = _playerDamageCG.Get())
            flash->alpha = _playerDamageAlpha.Evaluate(progress);
    }));
}

}  // namespace game
