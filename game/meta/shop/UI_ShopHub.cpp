/*
 * Drives the shop popup from tab choice to purchase. SelectTab replaces the preview rig, whose
 * Init reports its first offer back through OnShopDataUpdated to set up the buy button, and then
 * rebuilds the list. Arrows and list entries change the offer on the rig, which stays the one
 * holder of the current offer; the list marks are then refreshed from it. A click on the buy
 * button leads through OnBuyClicked to the payment.
 */
#include "game/meta/shop/UI_ShopHub.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/utils/Helper.h"
#include "game/meta/inventory/ProxyInventory.h"
#include "game/meta/rewards/ProxyReward.h"
#include "game/services/analytics/ProxyAnalytics.h"

#include <stdexcept>

namespace game {

void UI_ShopHub::Start() {
    if (engine::Button* back = _backButton.Get()) _backToken = back->onClick.AddListener([this] { Hide(); });
    if (engine::Button* left = _leftArrowButton.Get())
        _leftToken = left->onClick.AddListener([this] { OnLeftArrowClicked(); });
    if (engine::Button* right = _rightArrowButton.Get())
        _rightToken = right->onClick.AddListener([this] { OnRightArrowClicked(); });
    UI_SelectShopTabButton* first = nullptr;
    // The requested tab counts only if one of the buttons holds it; otherwise the hub would open
    // on a tab with no button marked as selected.
    bool holdsStart = false;
    for (const auto& ref : _shopTabButtons) {
        UI_SelectShopTabButton* button = ref.Get();
        if (!button) continue;
        // The callback captures this, so OnDestroy clears it on each button that still exists.
        button->_onButtonClicked = [this](ShopTabConfig* config) { SelectTab(config); };
        if (!first) first = button;
        if (_startShopTabConfig && button->_config.Get() == _startShopTabConfig) holdsStart = true;
    }
    if (!first) {
        engine::Log::Error("UI_ShopHub: {} has no tab buttons; no tab is shown", GetGameObject()->Name());
        return;
    }
    SelectTab(holdsStart ? _startShopTabConfig : first->_config.Get());
}

void UI_ShopHub::OnHide() { DestroyShopTabObject(); }

void UI_ShopHub::OnDestroy() {
    if (engine::Button* back = _backButton.Get()) back->onClick.RemoveListener(_backToken);
    if (engine::Button* left = _leftArrowButton.Get()) left->onClick.RemoveListener(_leftToken);
    if (engine::Button* right = _rightArrowButton.Get()) right->onClick.RemoveListener(_rightToken);
    for (const auto& ref : _shopTabButtons)
        if (UI_SelectShopTabButton* button = ref.Get()) button->_onButtonClicked = nullptr;
    // The rig lives at the scene root, outside this popup.
    DestroyShopTabObject();
}

// Can be called with no rig, as happens on the first SelectTab or when OnDestroy follows OnHide.
void UI_ShopHub::DestroyShopTabObject() {
    if (ShopTabObject* rig = _shopTabObject.Get()) {
        // Releasing first detaches the image right here, whenever the rig's own OnDestroy comes to
        // run.
        rig->ReleaseTexture();
        engine::Object::Destroy(rig->GetGameObject());
    }
    _shopTabObject.Reset();
}

// Also accepts null: the old rig goes, no button is marked, the arrows are hidden and the list is
// emptied.
void UI_ShopHub::SelectTab(ShopTabConfig* config) {
    // The old rig must let go of the shared image before the new one's Init puts its own texture
    // there.
    DestroyShopTabObject();
    if (config)
        if (const ShopTabObject* prefab = config->ShopTabObjectPrefab.Get()) {
            // At the scene root: the rig and its models are drawn only by its own camera.
            if (ShopTabObject* rig = engine::Instantiate(prefab, static_cast<engine::Transform*>(nullptr), false)) {
                // Stored before Init, because Init calls back into the hub while it shows the
                // first offer, and CurrentShopTabObject should already give the new rig by then.
                _shopTabObject = engine::ObjRef<ShopTabObject>(rig);
                rig->Init(
                    config, [this](const std::shared_ptr<ShopItemData>& data) { OnShopDataUpdated(data); },
                    _rawImage.Get());
            }
        }
    // The check on config keeps a button without a tab from matching a null selection, since both
    // pointers would be null.
    for (const auto& ref : _shopTabButtons)
        if (UI_SelectShopTabButton* button = ref.Get()) button->UpdateView(config && button->_config.Get() == config);
    const bool arrows = config && config->IsSwitchByArrows;
    if (engine::Button* left = _leftArrowButton.Get()) Helper::SafeSetActive(left->GetGameObject(), arrows);
    if (engine::Button* right = _rightArrowButton.Get()) Helper::SafeSetActive(right->GetGameObject(), arrows);
    CreateScrollView(config);
}

void UI_ShopHub::CreateScrollView(const ShopTabConfig* config) {
    if (engine::Transform* parent = _shopItemScrollViewParent.Get())
        for (engine::Transform* child : parent->Children()) engine::Object::Destroy(child->GetGameObject());
    // Cleared even for a tab without a list, so that UpdateScrollMarks never walks the entries of
    // the previous tab.
    _selectShopItemViews.clear();
    if (!config || !config->IsSwitchByScroll) return;
    const UI_SelectShopItemView* prefab = _selectShopItemViewPrefab.Get();
    if (!prefab) {
        engine::Log::Error("UI_ShopHub: {} has no list entry template; no list is built", GetGameObject()->Name());
        return;
    }
    // The first entry created starts out marked, in line with the rig, which Init has already put
    // on the first offer. The flag drops only after a view was really made.
    bool first = true;
    for (const auto& data : config->ShopItemDatas) {
        UI_SelectShopItemView* view = engine::Instantiate(prefab, _shopItemScrollViewParent.Get(), false);
        if (!view) continue;
        view->SetContent(
            data, [this](const std::shared_ptr<ShopItemData>& d) { OnScrollItemClicked(d); }, first);
        first = false;
        _selectShopItemViews.emplace_back(view);
    }
}

// Takes the marks from the rig and not from the click, so arrows and list stay in step. Offers
// match by pointer, and without a rig every entry is unmarked. Code that changes the offer after
// the list is built has to call this, as OnShopDataUpdated does not.
void UI_ShopHub::UpdateScrollMarks() {
    const ShopTabObject* rig = _shopTabObject.Get();
    for (const auto& ref : _selectShopItemViews)
        if (UI_SelectShopItemView* view = ref.Get()) view->SetIsSelect(rig && view->Data() == rig->CurrentData());
}

void UI_ShopHub::OnLeftArrowClicked() {
    ShopTabObject* rig = _shopTabObject.Get();
    if (!rig) return;
    rig->SelectLeftShopItemData();
    UpdateScrollMarks();
}

void UI_ShopHub::OnRightArrowClicked() {
    ShopTabObject* rig = _shopTabObject.Get();
    if (!rig) return;
    rig->SelectRightShopItemData();
    UpdateScrollMarks();
}

void UI_ShopHub::OnScrollItemClicked(const std::shared_ptr<ShopItemData>& data) {
    ShopTabObject* rig = _shopTabObject.Get();
    if (!rig) return;
    rig->UpdateShopItemData(data);
    UpdateScrollMarks();
}

// Runs inside the rig's update, including the one in Init. The button gets its content for any
// kind of offer but is visible only for inventory-paid ones, the kind OnBuyClicked accepts.
void UI_ShopHub::OnShopDataUpdated(const std::shared_ptr<ShopItemData>& data) {
    UI_BuyShopItemButton* button = _inventoryButton.Get();
    if (!button) return;
    button->SetContent(data, [this](const std::shared_ptr<ShopItemData>& d) { OnBuyClicked(d); });
    Helper::SafeSetActive(button->GetGameObject(), dynamic_cast<const InventoryShopItemData*>(data.get()) != nullptr);
}

void UI_ShopHub::OnBuyClicked(const std::shared_ptr<ShopItemData>& data) {
    const auto* offer = dynamic_cast<const InventoryShopItemData*>(data.get());
    // The buy button is hidden for other kinds, so arriving here means a new kind of offer was
    // shown without a payment branch.
    if (!offer) throw std::out_of_range("data");
    TryBuyInventory(*offer);
}

std::string UI_ShopHub::TitlesText(const RewardList& rewards) {
    return ProxyAnalytics::GetTitlesStringList(rewards);
}

// The order matters: CanBuy is asked again at the moment of the click, the price is withdrawn
// before the rewards are granted, and the popup comes last, once payment and grant have been made
// and reported.
void UI_ShopHub::TryBuyInventory(const InventoryShopItemData& offer) {
    if (!offer.CanBuy()) return;
    const BuyByInventoryConfig& config = *offer.Config.Get();
    ProxyInventory::Withdraw(config.Price);
    ProxyReward::AddEvents(config.Rewards);
    ProxyAnalytics::TryHardCurrencyPay(config.Price, ProxyAnalytics::GetItemIdsStringList(config.Rewards),
                                       TitlesText(config.Rewards));
    ProxyReward::ShowRewardUI(config.Rewards);
}

void OpenShopHub(ShopTabConfig* startTab) {
    UIMain* ui = UIMain::Instance();
    if (!ui) {
        engine::Log::Error("OpenShopHub: no screen manager in this scene");
        return;
    }
    if (UI_ShopHub* hub = ui->Get<UI_ShopHub>()) {
        // The start tab has to be set before Show, because Start reads it to choose the first tab.
        hub->SetContent(startTab);
        hub->Show();
    }
}

void OpenShopButton::Start() {
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { Press(); });
}

void OpenShopButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
}

// Used by the click listener and also registered by name in RegisterShopTypes, so renaming it
// affects both.
void OpenShopButton::Press() { OpenShopHub(_config.Get()); }

}  // namespace game
