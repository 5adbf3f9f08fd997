/*
 * Keeps the state of one catalogue entry and mirrors it into the scene objects it refers to. The
 * setters for selection, the two locks and the new mark store their flag first and then switch the
 * matching view, so the getters stay right even where no view is assigned. The first-use setter
 * stores nothing.
 */
#include "game/meta/selectobject/UI_SelectObjectIcon.h"

#include "engine/scene/GameObject.h"
#include "game/meta/shop/BuyByInventoryConfig.h"

namespace game {

namespace {
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void UI_SelectObjectIcon::SetTitle(const std::string& text) {
    if (engine::Text* label = title.Get()) label->SetText(text);
}

void UI_SelectObjectIcon::SetIcon(const engine::Sprite& sprite) {
    if (engine::Image* image = icon.Get()) image->SetSprite(sprite);
}

void UI_SelectObjectIcon::SetBuyByInventoryConfig(BuyByInventoryConfig* config) {
    _buyByInventoryConfig = config;
    // A null config clears the stored offer but leaves the label's earlier text standing.
    if (engine::Text* price = priceText.Get(); price && config) price->SetText(config->GetPriceText());
}

void UI_SelectObjectIcon::SetSelect(bool value) {
    _isSelect = value;
    SetShown(selectGO.Get(), value);
}

void UI_SelectObjectIcon::SetLockOnAds(bool value) {
    _lockOnAds = value;
    SetShown(adsView.Get(), value);
}

void UI_SelectObjectIcon::SetLockOnBuyByInventory(bool value) {
    _lockOnBuyByInventory = value;
    SetShown(buyByInventoryView.Get(), value);
}

void UI_SelectObjectIcon::SetIsNew(bool value) {
    _isNew = value;
    if (NewSelectObjectIconView* view = newView.Get()) view->GetGameObject()->SetActive(value);
}

void UI_SelectObjectIcon::SetWasFirstUse(bool value) {
    SetShown(_availableFirstUseRewardView.Get(), !value);
}

void UI_SelectObjectIcon::Button_OnPress() {
    // A copy is called, so the handler may replace OnPress while it runs.
    const std::function<void()> press = OnPress;
    if (press) press();
}

}  // namespace game
