#pragma once
/// The weapon bar's cells: one per listed weapon (its icon, its uses left and a highlight while it
/// is held), and the switch cell that offers the held weapon's switch weapon. Pressing either
/// calls the callback the bar gave it.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/combat/weapons/WeaponData.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class WeaponConfig;

class WeaponCell : public engine::Component {
public:
    engine::ObjRef<engine::Button> _button;
    engine::ObjRef<engine::Image> _icon;     ///< optional
    engine::ObjRef<engine::Text> _ammoText;  ///< optional
    /// Shown while the cell's weapon is held.
    engine::ObjRef<engine::GameObject> _selectView;

    // Run time.
    std::function<void(WeaponCell&)> _onCellClicked;
    /// The holder's entry shown; compared by identity.
    std::shared_ptr<::game::WeaponData> WeaponData;

    /// Keeps the callback and listens to the button's click.
    void Init(std::function<void(WeaponCell&)> callback);
    /// Shows this entry: keeps it and puts its weapon's sprite on the icon.
    void SetContent(std::shared_ptr<::game::WeaponData> data);
    void UpdateSelect(bool selected);
    /// Writes the label, when there is one.
    void UpdateAmmoText(const std::string& text);
    void OnButtonClicked();

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
        v("_icon", _icon);
        v("_ammoText", _ammoText);
        v("_selectView", _selectView);
    }
};

class SwitchWeaponCell : public engine::Component {
public:
    engine::ObjRef<engine::Button> _button;
    engine::ObjRef<engine::Image> _icon;  ///< optional

    // Run time.
    std::function<void(SwitchWeaponCell&)> _onCellClicked;
    /// The weapon offered; none while there is nothing to switch to.
    ::game::WeaponConfig* WeaponConfig = nullptr;  // configuration assets live for the whole process

    void Init(std::function<void(SwitchWeaponCell&)> callback);
    /// Offers this weapon (its sprite on the icon); none offers nothing.
    void SetContent(::game::WeaponConfig* config);
    void OnButtonClicked();

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
        v("_icon", _icon);
    }
};

}  // namespace game
