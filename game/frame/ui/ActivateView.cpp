/*
 * Switches a view's object on and off, calling a hook after each switch, and puts prefixed text
 * into a panel's label.
 */
#include "game/frame/ui/ActivateView.h"

#include "game/frame/utils/Helper.h"

namespace game {

void ActivateView::Awake() {
    if (!_isShow) Hide();
    OnInit();
}

void ActivateView::Show() {
    if (_isShow) return;
    _isShow = true;
    Helper::SafeSetActive(GetGameObject(), true);
    OnShow();
}

void ActivateView::Hide() {
    // Has no early return as Show has: Awake calls this with _isShow already false to switch the
    // object off.
    _isShow = false;
    Helper::SafeSetActive(GetGameObject(), false);
    OnHide();
}

void UIPanel::SetText(std::string text) {
    if (engine::Text* label = _text.Get()) label->SetText(_textPrefix + text);
}

}  // namespace game
