#pragma once
/// The map selection popup: sandbox maps and mode maps, their ad locks, and for a map with a
/// scene save the choice between continuing it and starting it anew.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/menus/UI_SelectMapButton.h"

#include <vector>

namespace game {

class UI_SelectMap : public UIComponent {
public:
    engine::ObjRef<engine::Transform> _sandboxButtonsHolder;
    engine::ObjRef<engine::Transform> _modesButtonsHolder;
    engine::ObjRef<UI_SelectMapButton> _selectMapButtonPrefab;
    engine::ObjRef<engine::Button> _closeButton;
    engine::ObjRef<engine::GameObject> oldSave;
    engine::ObjRef<engine::Button> oldSave_Continue;
    engine::ObjRef<engine::GameObject> oldSave_Continue_AD;
    engine::ObjRef<engine::Text> oldSave_Continue_Text;
    engine::ObjRef<engine::Button> oldSave_New;
    engine::ObjRef<engine::Button> oldSave_Back;

    template <class V>
    void Visit(V& v) {
        v("_sandboxButtonsHolder", _sandboxButtonsHolder);
        v("_modesButtonsHolder", _modesButtonsHolder);
        v("_selectMapButtonPrefab", _selectMapButtonPrefab);
        v("_closeButton", _closeButton);
        v("oldSave", oldSave);
        v("oldSave_Continue", oldSave_Continue);
        v("oldSave_Continue_AD", oldSave_Continue_AD);
        v("oldSave_Continue_Text", oldSave_Continue_Text);
        v("oldSave_New", oldSave_New);
        v("oldSave_Back", oldSave_Back);
    }

    bool IsPopup() const override { return true; }
    /// Builds one button per map of MapsConfig, deciding each map's ad lock now.
    void Start() override;
    void OnDestroy() override;

    /// Starts the map, or offers continue-or-new when the game state holds its scene save.
    void OnSelectMapClicked(const engine::AssetRef<MapConfig>& map);

    const std::vector<engine::ObjRef<UI_SelectMapButton>>& MapButtons() const { return _mapButtons; }

private:
    void StartNew(const MapConfig& map);
    void Continue(const MapConfig& map);

    std::vector<engine::ObjRef<UI_SelectMapButton>> _mapButtons;
    engine::ListenerList<>::Token _closeToken = 0;
    engine::ListenerList<>::Token _backToken = 0;
};

}  // namespace game
