#pragma once
/// The weapon bar of the in-game screen: one cell per listed weapon, in list order, made and removed
/// only to match the list's length, and the switch cell. A cell press asks to equip its weapon.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/combat/weaponbar/WeaponCell.h"
#include "game/combat/weapons/WeaponData.h"

#include <memory>
#include <vector>

namespace game {

class WeaponConfig;

class WeaponsHud : public engine::Component {
public:
    /// A cell template.
    engine::ObjRef<WeaponCell> _cellPrefab;
    /// Cells are made under it.
    engine::ObjRef<engine::Transform> _cellsHolder;
    engine::ObjRef<SwitchWeaponCell> _switchWeaponCell;  ///< optional
    std::vector<engine::ObjRef<WeaponCell>> _cells;
    bool _switchCellWasInit = false;

    /// Shows these weapons, highlighting the one whose configuration is `current`, and offers
    /// `current`'s switch weapon.
    void UpdateView(const std::vector<std::shared_ptr<WeaponData>>& list, WeaponConfig* current);
    void UpdateCellsCount(int count);
    void UpdateCells(const std::vector<std::shared_ptr<WeaponData>>& list, WeaponConfig* current);
    void UpdateSwitchWeaponCell(WeaponConfig* current);
    /// A new cell at the end.
    void CreateCell();
    /// Removes the last cell and destroys its object.
    void ClearCell();
    /// Asks the running scene to equip the cell's weapon, keeping its uses.
    static void OnCellButtonClicked(WeaponCell& cell);
    /// As a cell press, for the offered weapon; nothing when none is offered.
    static void OnSwitchCellButtonClicked(SwitchWeaponCell& cell);

    template <class V>
    void Visit(V& v) {
        v("_cellPrefab", _cellPrefab);
        v("_cellsHolder", _cellsHolder);
        v("_switchWeaponCell", _switchWeaponCell);
        v("_cells", _cells);
        v("_switchCellWasInit", _switchCellWasInit);
    }

private:
    static void RequestEquip(WeaponConfig* config);

    bool _missingPrefabReported = false;
};

}  // namespace game
