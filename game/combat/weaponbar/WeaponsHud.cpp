/*
 * Keeps the weapon bar in step with the weapon list and turns presses into equip requests.
 * UpdateView first matches the number of cells to the list, then fills them by position, then sets
 * the switch cell. Presses come back through static callbacks that read the weapon from the cell
 * itself, so they need no pointer to the bar. Both kinds of press end in RequestEquip, which only
 * posts an event on the shared bus; the bar changes at the next UpdateView.
 */
#include "game/combat/weaponbar/WeaponsHud.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/utils/Helper.h"

#include <algorithm>
#include <string>

namespace game {

void WeaponsHud::UpdateView(const std::vector<std::shared_ptr<WeaponData>>& list, WeaponConfig* current) {
    // The count comes first because UpdateCells fills only cells that already exist.
    UpdateCellsCount(static_cast<int>(list.size()));
    UpdateCells(list, current);
    UpdateSwitchWeaponCell(current);
}

void WeaponsHud::UpdateCellsCount(int count) {
    // A cell whose object went some other way is no cell any more.
    std::erase_if(_cells, [](const engine::ObjRef<WeaponCell>& cell) { return !cell.Get(); });
    // A negative count is treated as 0, since the cast to size_t would otherwise turn it into a
    // huge number.
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    while (_cells.size() < wanted) {
        const size_t before = _cells.size();
        CreateCell();
        // Without this exit the loop would never end when CreateCell adds nothing.
        if (_cells.size() == before) return;  // no cell can be made; CreateCell logged why
    }
    while (_cells.size() > wanted) ClearCell();
}

void WeaponsHud::UpdateCells(const std::vector<std::shared_ptr<WeaponData>>& list, WeaponConfig* current) {
    // The bar can hold fewer cells than the list when creation failed: with 3 weapons and 1 cell,
    // only the first weapon is shown.
    const size_t count = std::min(list.size(), _cells.size());
    for (size_t i = 0; i < count; ++i) {
        WeaponCell* cell = _cells[i].Get();
        const std::shared_ptr<WeaponData>& entry = list[i];
        if (!cell || !entry) continue;
        // The same entry keeps its icon; the text and highlight below are refreshed anyway,
        // because they can change while the entry stays the same.
        if (cell->WeaponData != entry) cell->SetContent(entry);
        cell->UpdateAmmoText(entry->HasAmmo ? std::to_string(entry->AmmoCount) : std::string());
        cell->UpdateSelect(current && entry->WeaponConfig == current);
    }
}

void WeaponsHud::UpdateSwitchWeaponCell(WeaponConfig* current) {
    SwitchWeaponCell* cell = _switchWeaponCell.Get();
    if (!cell) return;
    // UpdateView runs repeatedly, but Init adds a click listener each time, so the flag limits it
    // to one call.
    if (!_switchCellWasInit) {
        cell->Init(&WeaponsHud::OnSwitchCellButtonClicked);
        _switchCellWasInit = true;
    }
    WeaponConfig* offered = current ? current->SwitchWeaponConfig.Get() : nullptr;
    // Cleared too when nothing is offered, so that a press then does nothing.
    cell->SetContent(offered);
    Helper::SafeSetActive(cell->GetGameObject(), offered != nullptr);
}

void WeaponsHud::CreateCell() {
    const WeaponCell* prefab = _cellPrefab.Get();
    if (!prefab) {
        // Each update that needs more cells comes back here, so the flag keeps the error to one
        // line per bar.
        if (!_missingPrefabReported)
            engine::Log::Error("WeaponsHud on " + GetGameObject()->Name() +
                               " has no _cellPrefab; the bar shows no weapons");
        _missingPrefabReported = true;
        return;
    }
    engine::Transform* holder = _cellsHolder ? _cellsHolder.Get() : GetTransform();
    WeaponCell* cell = engine::Instantiate(prefab, holder, false);
    if (!cell) return;  // Instantiate logged why
    // Init runs before the cell joins the list, so every cell added here already answers presses.
    cell->Init(&WeaponsHud::OnCellButtonClicked);
    _cells.emplace_back(cell);
}

void WeaponsHud::ClearCell() {
    if (_cells.empty()) return;
    WeaponCell* cell = _cells.back().Get();
    // The entry leaves the list even if its cell is already gone, so the shrinking loop in
    // UpdateCellsCount always makes progress.
    _cells.pop_back();
    if (cell) engine::Object::Destroy(cell->GetGameObject());
}

void WeaponsHud::OnCellButtonClicked(WeaponCell& cell) {
    if (cell.WeaponData) RequestEquip(cell.WeaponData->WeaponConfig);
}

void WeaponsHud::OnSwitchCellButtonClicked(SwitchWeaponCell& cell) {
    RequestEquip(cell.WeaponConfig);
}

void WeaponsHud::RequestEquip(WeaponConfig* config) {
    // Covers an empty switch cell and an entry without a configuration; neither is reported as an
    // error.
    if (!config) return;
    if (!Facade::SharedData || !Facade::SharedData->EventsBus) {
        engine::Log::Error("WeaponsHud: no running scene to equip \"" + config->Id + "\" in");
        return;
    }
    // Ammunition 0, not forced: the weapon keeps the uses it has.
    EquipWeaponEvent& event = Facade::SharedData->EventsBus->NewEventSingleton<EquipWeaponEvent>();
    event.WeaponConfig = config;
    event.AmmoCount = 0;
    event.IsForceSetAmmo = false;
}

}  // namespace game
