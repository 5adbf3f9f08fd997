#pragma once
/// The placeholder windows that stand in for the ads service inside the content editor. The
/// running game never opens them: there the service itself shows its ads.
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"

#include <functional>

namespace game {

/// An interstitial's stand-in: Close runs `_onClose` and hides the window.
class FakeInterstitialUI : public UIComponent {
public:
    engine::ObjRef<engine::Button> _closeButton;
    std::function<void()> _onClose;

    template <class V>
    void Visit(V& v) {
        v("_closeButton", _closeButton);
    }

    bool IsPopup() const override { return true; }
    void Start() override;
};

/// A rewarded video's stand-in: OK and Cancel each run their callback.
class FakeRewardedVideoUI : public UIComponent {
public:
    engine::ObjRef<engine::Button> _okButton;
    engine::ObjRef<engine::Button> _cancelButton;
    std::function<void()> _onOkButtonClick;
    std::function<void()> _onCancelButtonClick;

    template <class V>
    void Visit(V& v) {
        v("_okButton", _okButton);
        v("_cancelButton", _cancelButton);
    }

    bool IsPopup() const override { return true; }
    void Start() override;
};

}  // namespace game
