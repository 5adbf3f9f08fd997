#pragma once
/// The window that opens while the player is gone: its button asks for a new player.
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"

namespace game {

class UI_RespawnPlayer : public UIComponent {
public:
    engine::ObjRef<engine::Button> _button;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
    }

    void Start() override;
    void OnDestroy() override;
    /// Raises the spawn request in the running scene and asks for the respawn interstitial.
    void OnRespawnButtonClicked();

private:
    engine::ListenerList<>::Token _clickToken = 0;
};

}  // namespace game
