#include "game/frame/ui/UIMain.h"

namespace game {

void UIMain::Awake() {
    // A second manager in the same scene does nothing.
    if (!_instance) _instance = engine::ObjRef<UIMain>(this);
}

void UIMain::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

bool UIMain::IsAnyPopups() const {
    for (const auto& screen : openUI)
        if (UIComponent* s = screen.Get(); s && s->IsPopup()) return true;
    return false;
}

bool UIMain::CanShowBanner() const {
    for (const auto& screen : openUI)
        if (UIComponent* s = screen.Get(); s && !s->CanShowAdsBanner()) return false;
    return true;
}

}  // namespace game
