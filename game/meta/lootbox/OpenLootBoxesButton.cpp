/*
 * Ties a button's visibility to whether the loot-box screen still has something to offer. Awake
 * finds the screen's template and subscribes to the click and to the roulette's closing, and
 * OnDestroy undoes both.
 */
#include "game/meta/lootbox/OpenLootBoxesButton.h"

#include "engine/scene/GameObject.h"
#include "game/frame/messages/UIEvents.h"

namespace game {

namespace {
// With the owner, this key identifies the listener, so OnDestroy can remove it with an empty
// handler.
constexpr std::uintptr_t kRouletteClosedKey = 1;
}  // namespace

void OpenLootBoxesButton::Awake() {
    if (engine::Button* button = _button.Get())
        _clickToken = button->onClick.AddListener([this] { Press(); });
    // The template answers the availability question, so the screen need not be opened for it.
    UI_LootBoxes* prefab = nullptr;
    if (UIMain* ui = UIMain::Instance(); ui && ui->TryGetPrefab(prefab)) _lootBoxPrefab = prefab;
    Messenger::AddListener<UIEvent_Close_UI_Roulette>(MessageHandler::Keyed(
        this, kRouletteClosedKey, [this] { UpdateView(); }, _alive));
    UpdateView();
}

void OpenLootBoxesButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
    Messenger::RemoveListener<UIEvent_Close_UI_Roulette>(MessageHandler::Keyed(this, kRouletteClosedKey, {}));
}

void OpenLootBoxesButton::UpdateView() {
    const UI_LootBoxes* prefab = _lootBoxPrefab.Get();
    // Without a named button, the component's own object is shown or hidden.
    engine::GameObject* shown = _button ? _button.Get()->GetGameObject() : GetGameObject();
    shown->SetActive(prefab && prefab->HasAvailableLootBoxes());
}

void OpenLootBoxesButton::Press() {
    if (UIMain* ui = UIMain::Instance())
        if (UI_LootBoxes* screen = ui->Get<UI_LootBoxes>()) screen->Show();
}

}  // namespace game
