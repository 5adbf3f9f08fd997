#pragma once
/// A screen panel that shows one item's count beside its icon, kept up to date by the inventory's
/// change event; with _hideIfZero it shows only while the count is above 0.
#include "engine/content/AssetRef.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ui/ActivateView.h"
#include "game/meta/inventory/ItemConfig.h"

#include <string>

namespace game {

class InventoryPanelUI : public UIPanel {
public:
    engine::AssetRef<ItemConfig> _config;
    engine::ObjRef<engine::Image> _icon;
    bool _hideIfZero = false;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<UIPanel>(v, *this);
        v("_config", _config);
        v("_icon", _icon);
        v("_hideIfZero", _hideIfZero);
    }

    /// Starts listening (an inactive panel never wakes, so content keeps it active), shows the
    /// item's icon and its count.
    void Awake() override;
    void OnDestroy() override;
    /// Reads the count again and shows it.
    void Refresh();

private:
    void OnInventoryChanged(const std::string& id, double change);

    engine::ListenerList<const std::string&, double>::Token _token = 0;
    bool _reportedMissingConfig = false;
};

}  // namespace game
