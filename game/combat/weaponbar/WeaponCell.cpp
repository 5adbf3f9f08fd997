/*
 * Connects the bar's cells to their buttons and icons. Init stores the bar's callback and
 * subscribes to the button; a click then goes through OnButtonClicked, which passes the cell
 * itself to the callback, so the bar can read what the cell holds at that moment.
 */
#include "game/combat/weaponbar/WeaponCell.h"

#include "game/combat/weapons/WeaponConfig.h"
#include "game/frame/utils/Helper.h"

namespace game {

namespace {

// The button calls back through a handle, so a cell destroyed before its button is never called.
template <class Cell>
void ListenToButton(engine::Button* button, Cell* cell) {
    if (!button) return;
    // Each call adds a listener and none is removed here, so Init should run once per cell or a
    // press would be reported more than once.
    button->onClick.AddListener([self = engine::ObjRef<Cell>(cell)] {
        if (Cell* alive = self.Get()) alive->OnButtonClicked();
    });
}

}  // namespace

void WeaponCell::Init(std::function<void(WeaponCell&)> callback) {
    _onCellClicked = std::move(callback);
    ListenToButton(_button.Get(), this);
}

void WeaponCell::SetContent(std::shared_ptr<::game::WeaponData> data) {
    WeaponData = std::move(data);
    // An entry without a configuration is still kept, but the icon goes on showing its previous
    // sprite.
    if (engine::Image* icon = _icon.Get(); icon && WeaponData && WeaponData->WeaponConfig)
        icon->SetSprite(WeaponData->WeaponConfig->Sprite);
}

void WeaponCell::UpdateSelect(bool selected) {
    Helper::SafeSetActive(_selectView.Get(), selected);
}

void WeaponCell::UpdateAmmoText(const std::string& text) {
    if (engine::Text* label = _ammoText.Get()) label->SetText(text);
}

void WeaponCell::OnButtonClicked() {
    if (_onCellClicked) _onCellClicked(*this);
}

void SwitchWeaponCell::Init(std::function<void(SwitchWeaponCell&)> callback) {
    _onCellClicked = std::move(callback);
    ListenToButton(_button.Get(), this);
}

void SwitchWeaponCell::SetContent(::game::WeaponConfig* config) {
    // Stored even when null, so a later press offers nothing; the icon's sprite is left as it was.
    WeaponConfig = config;
    if (engine::Image* icon = _icon.Get(); icon && config) icon->SetSprite(config->Sprite);
}

void SwitchWeaponCell::OnButtonClicked() {
    if (_onCellClicked) _onCellClicked(*this);
}

}  // namespace game
