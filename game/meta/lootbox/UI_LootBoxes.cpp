#include "game/meta/lootbox/UI_LootBoxes.h"

#include "game/meta/lootbox/LootBoxPurchase.h"
#include "game/meta/lootbox/UI_Roulette.h"

namespace game {

void UI_LootBoxes::Start() {
    if (engine::Button* back = _backButton.Get()) _backToken = back->onClick.AddListener([this] { Hide(); });
    for (const auto& ref : _lootBoxes)
        if (UI_LootBox* box = ref.Get()) box->SetContent([this](ShopItemData& data) { OnBuy(data); });
}

void UI_LootBoxes::OnDestroy() {
    if (engine::Button* back = _backButton.Get()) back->onClick.RemoveListener(_backToken);
}

bool UI_LootBoxes::HasAvailableLootBoxes() const {
    for (const auto& ref : _lootBoxes)
        if (const UI_LootBox* box = ref.Get(); box && !box->IsBought()) return true;
    return false;
}

void UI_LootBoxes::UpdateLootBoxes() {
    for (const auto& ref : _lootBoxes)
        if (UI_LootBox* box = ref.Get()) box->UpdateView();
}

void UI_LootBoxes::OnBuy(ShopItemData& data) {
    std::optional<OpenLootBoxData> roll;
    if (LootBoxPurchase::TryBuy(data, roll) == LootBoxPurchase::Result::CannotPay) return;
    if (roll) {
        if (UIMain* ui = UIMain::Instance())
            if (UI_Roulette* roulette = ui->Get<UI_Roulette>()) {
                std::shared_ptr<ShopItemData> offer;
                for (const auto& ref : _lootBoxes)
                    if (UI_LootBox* box = ref.Get(); box && box->_data.get() == &data) offer = box->_data;
                roulette->SetContent(offer, *roll);
                roulette->Show();
            }
    }
    UpdateLootBoxes();
}

}  // namespace game
