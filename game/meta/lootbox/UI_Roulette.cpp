#include "game/meta/lootbox/UI_Roulette.h"

#include "engine/scene/GameObject.h"
#include "game/frame/messages/UIEvents.h"
#include "game/meta/lootbox/LootBoxPurchase.h"
#include "game/meta/lootbox/UI_LootBoxes.h"

namespace game {

void UI_Roulette::Awake() {
    if (engine::Button* back = _backButton.Get()) _backToken = back->onClick.AddListener([this] { Close(); });
}

void UI_Roulette::OnDestroy() {
    if (engine::Button* back = _backButton.Get()) back->onClick.RemoveListener(_backToken);
}

void UI_Roulette::SetContent(std::shared_ptr<ShopItemData> shopData, const OpenLootBoxData& lootBoxData) {
    _currentLootBoxData = lootBoxData;
    if (UI_BuyLootBoxButton* buy = _buyButton.Get())
        buy->SetContent(std::move(shopData), [this](ShopItemData& data) { OnBuy(data); });
    _show.Stop();
    _show = StartRoutine(ShowRoulette());
}

void UI_Roulette::OnBuy(ShopItemData& data) {
    std::optional<OpenLootBoxData> roll;
    if (LootBoxPurchase::TryBuy(data, roll) == LootBoxPurchase::Result::CannotPay) return;
    if (roll) {
        _currentLootBoxData = *roll;
        _show.Stop();
        _show = StartRoutine(ShowRoulette());
    }
    if (UIMain* ui = UIMain::Instance(); ui && ui->IsOpen<UI_LootBoxes>())
        ui->Get<UI_LootBoxes>()->UpdateLootBoxes();
}

void UI_Roulette::SetButtonsShown(bool shown) {
    if (UI_BuyLootBoxButton* buy = _buyButton.Get()) {
        buy->GetGameObject()->SetActive(shown);
        if (shown) buy->UpdateView();
    }
    if (engine::Button* back = _backButton.Get()) back->GetGameObject()->SetActive(shown);
}

engine::Routine UI_Roulette::ShowRoulette() {
    SetButtonsShown(false);
    if (UIRouletteView* view = _rouletteView.Get()) {
        view->StopAllRoutines();  // a spin of an earlier roll
        view->SetContent(_currentLootBoxData);
        const engine::RoutineHandle spin = view->StartRoutine(view->Spin());
        while (spin.IsRunning()) co_await engine::NextFrame{};
    }
    SetButtonsShown(true);
}

void UI_Roulette::Close() {
    if (UIMain* ui = UIMain::Instance(); ui && ui->IsOpen<UI_LootBoxes>()) {
        UI_LootBoxes* boxes = ui->Get<UI_LootBoxes>();
        if (boxes->HasAvailableLootBoxes())
            boxes->UpdateLootBoxes();
        else
            boxes->Hide();
    }
    Messenger::Send<UIEvent_Close_UI_Roulette>();
    Hide();
}

}  // namespace game
