#pragma once
/// The lobby's main screen: the start button opens map selection (and ends the lobby tutorial),
/// the settings button opens the settings; the tutorial pointer shows until the first start.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"

namespace game {

class UI_Lobby : public UIComponent {
public:
    engine::ObjRef<engine::Button> _startGameButton;
    engine::ObjRef<engine::Button> _settingsButton;
    engine::ObjRef<engine::GameObject> tutorHand;

    template <class V>
    void Visit(V& v) {
        v("_startGameButton", _startGameButton);
        v("_settingsButton", _settingsButton);
        v("tutorHand", tutorHand);
    }

    void Start() override;
    void OnDestroy() override;

    /// Makes the map selection popup (through the screen manager, without its show step) and
    /// marks the lobby tutorial done.
    void OnStartGameClick();
    void OnSettingsButtonClicked();

private:
    engine::ListenerList<>::Token _startToken = 0;
    engine::ListenerList<>::Token _settingsToken = 0;
};

}  // namespace game
