/*
 * Fills the goal list and refreshes its done marks. SetContent ties cells to goals and writes
 * their texts; UpdateCellViews later rereads IsDone from the same shared goals, so no new content
 * is needed when one is completed.
 */
#include "game/world/hideandseek/HideAndSeekRoomGoalsHud.h"

#include "game/frame/utils/Helper.h"
#include "game/world/hideandseek/CellList.h"
#include "game/world/hideandseek/HideAndSeekRoomGoal.h"

namespace game {

void HideAndSeekRoomGoalCell::SetContent(std::shared_ptr<HideAndSeekRoomGoal> goal) {
    Goal = std::move(goal);
    const std::string text = Goal ? Goal->Description : std::string();
    if (engine::Text* label = _descriptionText1.Get()) label->SetText(text);
    if (engine::Text* label = _descriptionText2.Get()) label->SetText(text);
    UpdateView();
}

void HideAndSeekRoomGoalCell::UpdateView() {
    // A cell without a goal counts as not done.
    const bool done = Goal && Goal->IsDone;
    Helper::SafeSetActive(_completeView.Get(), done);
    Helper::SafeSetActive(_notCompleteView.Get(), !done);
}

void HideAndSeekRoomGoalsHud::SetContent(const std::vector<std::shared_ptr<HideAndSeekRoomGoal>>& goals) {
    KeepCellCount(_cells, _cellPrefab.Get(), _cellsHolder.Get(), goals.size());
    // Indexes goals by cell, so it relies on the count set just above.
    for (size_t i = 0; i < _cells.size(); ++i) _cells[i]->SetContent(goals[i]);
}

void HideAndSeekRoomGoalsHud::UpdateCellViews() {
    for (const auto& cell : _cells)
        if (cell) cell->UpdateView();
}

}  // namespace game
