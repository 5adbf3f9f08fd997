/*
 * Closes the settings popup from its button and links the music and sounds switches to the saved
 * general state. The switches are filled once from that state in Awake, and each later toggle
 * writes straight back to it.
 */
#include "game/meta/menus/UI_Settings.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"

namespace game {

void UI_Settings::Start() {
    if (engine::Button* close = _closeButton.Get()) _closeToken = close->onClick.AddListener([this] { Hide(); });
}

void UI_Settings::OnDestroy() {
    if (engine::Button* close = _closeButton.Get()) close->onClick.RemoveListener(_closeToken);
}

void SoundPanel::Awake() {
    const GeneralState& general = Facade::State().GeneralState;
    // The callbacks hold the panel by handle and not by this, so a toggle after the panel is gone
    // does nothing.
    engine::ObjRef<SoundPanel> self(this);
    // The state stores "off" flags while a switch shows "on", so the value is negated here and
    // again when written back: MusicOff true gives a switch that is off.
    if (SwitchToggle* music = _musicToggle.Get())
        music->Init(!general.MusicOff, [self](bool on) {
            if (SoundPanel* panel = self.Get()) panel->OnMusicToggled(on);
        });
    if (SwitchToggle* sounds = _soundsToggle.Get())
        sounds->Init(!general.SoundsOff, [self](bool on) {
            if (SoundPanel* panel = self.Get()) panel->OnSoundsToggled(on);
        });
}

void SoundPanel::OnMusicToggled(bool on) { Facade::State().GeneralState.MusicOff = !on; }

void SoundPanel::OnSoundsToggled(bool on) { Facade::State().GeneralState.SoundsOff = !on; }

}  // namespace game
