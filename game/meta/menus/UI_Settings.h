#pragma once
/// The lobby's settings popup and its sound switches.
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/SwitchToggle.h"
#include "game/frame/ui/UIMain.h"

namespace game {

class UI_Settings : public UIComponent {
public:
    engine::ObjRef<engine::Button> _closeButton;

    template <class V>
    void Visit(V& v) {
        v("_closeButton", _closeButton);
    }

    bool IsPopup() const override { return true; }
    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerList<>::Token _closeToken = 0;
};

/// Music and sounds on or off: written to the game state at once; the audio system applies them.
class SoundPanel : public engine::Component {
public:
    engine::ObjRef<SwitchToggle> _musicToggle;
    engine::ObjRef<SwitchToggle> _soundsToggle;

    template <class V>
    void Visit(V& v) {
        v("_musicToggle", _musicToggle);
        v("_soundsToggle", _soundsToggle);
    }

    /// Each switch starts on exactly while its sound is not off.
    void Awake() override;
    void OnMusicToggled(bool on);
    void OnSoundsToggled(bool on);
};

}  // namespace game
