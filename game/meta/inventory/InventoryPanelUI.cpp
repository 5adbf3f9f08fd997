/*
 * Shows one item's count and refreshes it through the inventory's change event. Awake subscribes,
 * sets the icon and draws the first count. Later events for the same item id lead back to Refresh,
 * which reads the stored count and ignores the reported change.
 */
#include "game/meta/inventory/InventoryPanelUI.h"

#include "engine/core/Log.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/NumberFormatUtils.h"
#include "game/meta/inventory/ProxyInventory.h"

namespace game {

void InventoryPanelUI::Awake() {
    UIPanel::Awake();
    _token = ProxyInventory::OnInventoryChanged.Add(
        [this](const std::string& id, double change) { OnInventoryChanged(id, change); });
    if (const ItemConfig* config = _config.Get())
        if (engine::Image* icon = _icon.Get()) icon->SetSprite(config->Sprite);
    Refresh();
}

void InventoryPanelUI::OnDestroy() {
    // A token of 0 means not subscribed, so a second call removes nothing.
    if (_token) ProxyInventory::OnInventoryChanged.Remove(_token);
    _token = 0;
}

void InventoryPanelUI::Refresh() {
    const ItemConfig* config = _config.Get();
    if (!config) {
        if (!_reportedMissingConfig)
            engine::Log::Error("InventoryPanelUI: {} names no item; it shows nothing",
                               GetGameObject()->Name());
        _reportedMissingConfig = true;
        return;
    }
    const double count = ProxyInventory::GetItemCount(config->Id);
    // A panel hidden here stays subscribed until OnDestroy, so a later gain can show it again.
    if (_hideIfZero) Helper::SafeSetActive(GetGameObject(), count > 0);
    SetText(NumberFormatUtils::GetStringFromDouble(count));
}

void InventoryPanelUI::OnInventoryChanged(const std::string& id, double) {
    const ItemConfig* config = _config.Get();
    if (config && id == config->Id) Refresh();
}

}  // namespace game
