#pragma once
/// The in-game settings popup (close; exit to the lobby with a scene save, an interstitial and
/// the analytics event) and the two small buttons of game screens: open these settings, and go
/// straight back to the lobby.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"

namespace game {

class UI_GameSettings : public UIComponent {
public:
    engine::ObjRef<engine::Button> _closeButton;
    engine::ObjRef<engine::Button> _exitToLobbyMenuButton;

    template <class V>
    void Visit(V& v) {
        v("_closeButton", _closeButton);
        v("_exitToLobbyMenuButton", _exitToLobbyMenuButton);
    }

    bool IsPopup() const override { return true; }
    void Start() override;
    void OnDestroy() override;

    /// Saves the map, asks for the "exit to menu" interstitial, reports the exit and loads the
    /// lobby. Without a lobby scene name: one error line and the map stays (saved all the same).
    void OnExitToLobbyButton();

private:
    engine::ListenerList<>::Token _closeToken = 0;
    engine::ListenerList<>::Token _exitToken = 0;
};

class OpenSettingsButton : public engine::Component {
public:
    engine::ObjRef<engine::Button> _button;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
    }

    void Start() override;
    void OnDestroy() override;
    /// Shows the in-game settings unless they are open already.
    void Press();

private:
    engine::ListenerList<>::Token _clickToken = 0;
};

class BackToLobbyButton : public engine::Component {
public:
    engine::ObjRef<engine::Button> _button;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
    }

    void Start() override;
    void OnDestroy() override;
    /// Loads the lobby at once: no scene save, no ad, no analytics.
    void Press();

private:
    engine::ListenerList<>::Token _clickToken = 0;
};

/// Loads MapsConfig.LobbySceneName; false, with one error line naming `caller`, when there is none.
bool LoadLobbyScene(const char* caller);

}  // namespace game
