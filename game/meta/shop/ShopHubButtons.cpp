/*
 * Connects three widgets to their buttons and to the data they stand for. Each adds a click
 * listener when it comes up and removes it by its token in OnDestroy. The list entry and the buy
 * button also listen for UIEvent_GiveReward and redraw from the offer they hold, since a granted
 * reward can change the bought state. No purchase happens here: a press only hands the offer or
 * tab config to the handler that was set.
 */
#include "game/meta/shop/ShopHubButtons.h"

#include "game/frame/messages/UIEvents.h"
#include "game/frame/utils/Helper.h"

namespace game {

namespace {
// Together with the widget's address this identifies its reward listener. OnDestroy passes an
// empty callback with the same pair, so adding and removing must use the same key.
constexpr std::uintptr_t kGiveRewardKey = 1;
}  // namespace

void UI_SelectShopTabButton::Start() {
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { Press(); });
}

void UI_SelectShopTabButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
}

void UI_SelectShopTabButton::Press() {
    if (_onButtonClicked) _onButtonClicked(_config.Get());
}

void UI_SelectShopTabButton::UpdateView(bool isSelect) { Helper::SafeSetActive(_selectView.Get(), isSelect); }

void UI_SelectShopItemView::Awake() {
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { Press(); });
    Messenger::AddListener<UIEvent_GiveReward>(
        MessageHandler::Keyed(this, kGiveRewardKey, [this] { UpdateView(); }, _alive));
}

void UI_SelectShopItemView::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
    Messenger::RemoveListener<UIEvent_GiveReward>(MessageHandler::Keyed(this, kGiveRewardKey, {}));
}

void UI_SelectShopItemView::SetContent(std::shared_ptr<ShopItemData> data, Handler onButtonClicked,
                                       bool isSelect) {
    _data = std::move(data);
    _onButtonClicked = std::move(onButtonClicked);
    _isSelect = isSelect;
    // Comes last because the redraw reads the offer and the mark stored above.
    UpdateView();
}

void UI_SelectShopItemView::SetIsSelect(bool isSelect) {
    _isSelect = isSelect;
    UpdateView();
}

// Without an offer the texts go blank and the entry counts as not bought, while the icon keeps its
// last sprite.
void UI_SelectShopItemView::UpdateView() {
    const bool bought = _data && _data->IsBought();
    if (engine::Image* icon = _icon.Get(); icon && _data) icon->SetSprite(_data->Icon);
    if (engine::Text* text = _titleText.Get()) text->SetText(_data ? _data->Title : std::string());
    if (engine::Text* text = _priceText.Get()) {
        text->SetText(_data ? _data->GetPriceText() : std::string());
        // The price label gives way to the bought view, so the two are not shown together.
        Helper::SafeSetActive(text->GetGameObject(), !bought);
    }
    if (engine::Text* text = _descriptionText.Get())
        text->SetText(_data ? _data->GetDescriptionText() : std::string());
    Helper::SafeSetActive(_boughtView.Get(), bought);
    Helper::SafeSetActive(_selectView.Get(), _isSelect);
}

void UI_SelectShopItemView::Press() {
    // The handler receives the offer by reference. This copy keeps it valid even if the handler
    // calls SetContent on this entry and replaces _data.
    const std::shared_ptr<ShopItemData> data = _data;
    if (data && _onButtonClicked) _onButtonClicked(data);
}

void UI_BuyShopItemButton::Awake() {
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { Press(); });
    Messenger::AddListener<UIEvent_GiveReward>(
        MessageHandler::Keyed(this, kGiveRewardKey, [this] { UpdateView(); }, _alive));
}

void UI_BuyShopItemButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
    Messenger::RemoveListener<UIEvent_GiveReward>(MessageHandler::Keyed(this, kGiveRewardKey, {}));
}

// A null offer is accepted: the price goes blank, both views are hidden and the button stays
// disabled until a payable offer is set.
void UI_BuyShopItemButton::SetContent(std::shared_ptr<ShopItemData> data, Handler onButtonClicked) {
    _data = std::move(data);
    _onButtonClicked = std::move(onButtonClicked);
    UpdateView();
}

void UI_BuyShopItemButton::UpdateView() {
    // Two separate answers: for an inventory offer the first looks only at the price and the
    // second only at the rewards, so both can be true at once.
    const bool canBuy = _data && _data->CanBuy();
    const bool bought = _data && _data->IsBought();
    if (engine::Text* text = _priceText.Get()) text->SetText(_data ? _data->GetPriceText() : std::string());
    Helper::SafeSetActive(_canBuyView.Get(), canBuy);
    if (engine::Button* button = _button.Get()) button->SetInteractable(canBuy);
    Helper::SafeSetActive(_boughtView.Get(), bought);
}

void UI_BuyShopItemButton::Press() {
    // Held for the length of the call, since the handler may give this button another offer.
    const std::shared_ptr<ShopItemData> data = _data;
    if (data && _onButtonClicked) _onButtonClicked(data);
}

}  // namespace game
