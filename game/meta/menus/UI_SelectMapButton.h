#pragma once
/// One map of the map selection: its icon, titles, ad badge and selection mark; a press runs the
/// popup's click action unless the map is missing or only a placeholder.
#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/settings/MapsConfig.h"

#include <functional>

namespace game {

class UI_SelectMapButton : public engine::Component {
public:
    engine::ObjRef<engine::Image> _icon;
    engine::ObjRef<engine::Text> _titleText;
    engine::ObjRef<engine::Text> _additionalTitleText;
    engine::ObjRef<engine::Button> _button;
    engine::ObjRef<engine::GameObject> _selectGO;
    engine::ObjRef<engine::GameObject> _adsViewGO;

    template <class V>
    void Visit(V& v) {
        v("_icon", _icon);
        v("_titleText", _titleText);
        v("_additionalTitleText", _additionalTitleText);
        v("_button", _button);
        v("_selectGO", _selectGO);
        v("_adsViewGO", _adsViewGO);
    }

    /// What a press does (the popup's choice, ad lock included).
    std::function<void()> OnClick;

    void Start() override;
    void OnDestroy() override;

    /// Shows the map; the ad badge is on exactly when `showAdsBadge`.
    void SetContent(const engine::AssetRef<MapConfig>& map, bool showAdsBadge);
    /// Nothing for no map or a placeholder map; else OnClick.
    void Press();
    void SetSelected(bool selected);
    bool Selected() const { return _selected; }
    const MapConfig* Map() const { return _mapConfig.Get(); }

private:
    engine::AssetRef<MapConfig> _mapConfig;
    bool _selected = false;
    engine::ListenerList<>::Token _clickToken = 0;
};

}  // namespace game
