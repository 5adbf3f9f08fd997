/*
 * Connects the placeholder windows' buttons to callbacks that are looked up at click time, so the
 * opener may set or replace them after Start.
 */
#include "game/services/ads/FakeAdsUI.h"

namespace game {

void FakeInterstitialUI::Start() {
    if (engine::Button* close = _closeButton.Get())
        close->onClick.AddListener([self = engine::ObjRef<FakeInterstitialUI>(this)] {
            // The listener holds an ObjRef instead of `this`, so a click that outlives the window
            // does nothing. Without a callback, Close still hides the window.
            FakeInterstitialUI* window = self.Get();
            if (!window) return;
            if (window->_onClose) window->_onClose();
            window->Hide();
        });
}

// Neither button hides the window; the callbacks that AdsRewardedLogic sets do that.
void FakeRewardedVideoUI::Start() {
    const engine::ObjRef<FakeRewardedVideoUI> self(this);
    if (engine::Button* ok = _okButton.Get())
        ok->onClick.AddListener([self] {
            if (FakeRewardedVideoUI* window = self.Get(); window && window->_onOkButtonClick)
                window->_onOkButtonClick();
        });
    if (engine::Button* cancel = _cancelButton.Get())
        cancel->onClick.AddListener([self] {
            if (FakeRewardedVideoUI* window = self.Get(); window && window->_onCancelButtonClick)
                window->_onCancelButtonClick();
        });
}

}  // namespace game
