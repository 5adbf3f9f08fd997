/*
 * Fills one cell per survivor and marks the killed ones. Each cell keeps its SurvivorInfo, so
 * UpdateCellViews can test the entities again without a new list.
 */
#include "game/world/hideandseek/SurvivorInfosPanel.h"

#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"
#include "game/world/hideandseek/CellList.h"

namespace game {

void SurvivorInfoCell::SetContent(const SurvivorInfo& info) {
    Info = info;
    if (engine::Image* back = _back.Get()) back->SetColor(info.Color);
    Helper::SetTexture(_icon.Get(), info.Icon);
    UpdateView();
}

void SurvivorInfoCell::UpdateView() { Helper::SafeSetActive(_killedView.Get(), !EcsFactory::IsValid(Info.Entity)); }

void SurvivorInfosPanel::SetContent(const std::vector<SurvivorInfo>& infos) {
    // The cell count must match the list before the loop, which uses one index for both.
    KeepCellCount(_cells, _cellPrefab.Get(), _cellsHolder.Get(), infos.size());
    for (size_t i = 0; i < _cells.size(); ++i) _cells[i]->SetContent(infos[i]);
}

void SurvivorInfosPanel::UpdateCellViews() {
    for (const auto& cell : _cells)
        if (cell) cell->UpdateView();
}

}  // namespace game
