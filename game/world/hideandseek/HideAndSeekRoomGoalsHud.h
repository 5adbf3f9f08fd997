#pragma once
/// The list of the room's goals: one cell per goal, each showing its description and whether it
/// is done.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

namespace game {

class HideAndSeekRoomGoal;

class HideAndSeekRoomGoalCell : public engine::Component {
public:
    /// Two labels with the same text (a shadow and its face).
    engine::ObjRef<engine::Text> _descriptionText1;
    engine::ObjRef<engine::Text> _descriptionText2;
    engine::ObjRef<engine::GameObject> _completeView;
    engine::ObjRef<engine::GameObject> _notCompleteView;
    std::shared_ptr<HideAndSeekRoomGoal> Goal;

    void SetContent(std::shared_ptr<HideAndSeekRoomGoal> goal);
    /// The complete view when the goal is done, the not-complete view otherwise.
    void UpdateView();

    template <class V>
    void Visit(V& v) {
        v("_descriptionText1", _descriptionText1);
        v("_descriptionText2", _descriptionText2);
        v("_completeView", _completeView);
        v("_notCompleteView", _notCompleteView);
    }
};

class HideAndSeekRoomGoalsHud : public engine::Component {
public:
    engine::ObjRef<HideAndSeekRoomGoalCell> _cellPrefab;
    engine::ObjRef<engine::Transform> _cellsHolder;

    /// One cell per goal, cell i showing goal i.
    void SetContent(const std::vector<std::shared_ptr<HideAndSeekRoomGoal>>& goals);
    void UpdateCellViews();
    const std::vector<engine::ObjRef<HideAndSeekRoomGoalCell>>& Cells() const { return _cells; }

    template <class V>
    void Visit(V& v) {
        v("_cellPrefab", _cellPrefab);
        v("_cellsHolder", _cellsHolder);
    }

private:
    std::vector<engine::ObjRef<HideAndSeekRoomGoalCell>> _cells;
};

}  // namespace game
