/*
 * Applies the title, the selection colour and the new-entry badge to whichever widgets the tab
 * has, and passes a press on to OnPress.
 */
#include "game/meta/selectobject/UI_SelectObjectTab.h"

namespace game {

void UI_SelectObjectTab::SetTitle(const std::string& text) {
    if (engine::Text* label = title.Get()) label->SetText(text);
}

void UI_SelectObjectTab::SetSelect(bool value) {
    _isSelect = value;
    if (engine::Image* image = back.Get()) image->SetColor(value ? colorSelect : colorUnselect);
}

void UI_SelectObjectTab::UpdateNewContentPanel(int count) {
    UIPanel* panel = _newContentPanel.Get();
    if (!panel) return;
    if (count <= 0) {
        panel->Hide();
        return;
    }
    // Shown first and then filled: a count of 3 reads "3", while 0 or -1 has already returned
    // above.
    panel->Show();
    panel->SetText(std::to_string(count));
}

void UI_SelectObjectTab::Button_OnPress() {
    // Held here: the press may rebuild the row this tab belongs to.
    const std::function<void()> press = OnPress;
    if (press) press();
}

}  // namespace game
