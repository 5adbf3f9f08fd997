#include "game/meta/lootbox/UI_LootBox.h"

#include "engine/scene/GameObject.h"

namespace game {

void UI_BuyLootBoxButton::Awake() {
    if (engine::Button* button = _button.Get())
        _clickToken = button->onClick.AddListener([this] { Press(); });
}

void UI_BuyLootBoxButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
}

void UI_BuyLootBoxButton::SetContent(std::shared_ptr<ShopItemData> data, BuyHandler onButtonClicked) {
    _data = std::move(data);
    _onButtonClicked = std::move(onButtonClicked);
    UpdateView();
}

void UI_BuyLootBoxButton::UpdateView() {
    const bool bought = !_data || _data->IsBought();
    if (engine::Text* price = _priceText.Get()) {
        price->SetEnabled(!bought);
        if (!bought) price->SetText(_data->GetPriceText());
    }
    if (engine::GameObject* view = _notBoughtView.Get()) view->SetActive(!bought);
    if (engine::GameObject* view = _boughtView.Get()) view->SetActive(bought);
    if (engine::Button* button = _button.Get()) button->SetInteractable(!bought);
}

void UI_BuyLootBoxButton::Press() {
    // Held here: the handler may replace this button's offer.
    const std::shared_ptr<ShopItemData> data = _data;
    if (data && _onButtonClicked) _onButtonClicked(*data);
}

void UI_LootBox::SetContent(UI_BuyLootBoxButton::BuyHandler onBuy) {
    if (UI_BuyLootBoxButton* button = _button.Get()) button->SetContent(_data, std::move(onBuy));
    UpdateView();
}

void UI_LootBox::UpdateView() {
    if (engine::Text* title = _title.Get()) title->SetText(_data ? _data->Title : std::string());
    GetGameObject()->SetActive(!IsBought());
    if (UI_BuyLootBoxButton* button = _button.Get()) button->UpdateView();
}

}  // namespace game
