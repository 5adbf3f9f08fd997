#pragma once
/// The list of the round's survivors: one cell per survivor, tinted with its colour, showing its
/// icon, and a killed mark once its entity is gone.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/world/hideandseek/HideAndSeekData.h"

#include <vector>

namespace game {

class SurvivorInfoCell : public engine::Component {
public:
    engine::ObjRef<engine::Image> _back;
    engine::ObjRef<engine::Image> _icon;
    engine::ObjRef<engine::GameObject> _killedView;
    SurvivorInfo Info;

    void SetContent(const SurvivorInfo& info);
    /// The killed view exactly when the survivor's entity is no longer valid.
    void UpdateView();

    template <class V>
    void Visit(V& v) {
        v("_back", _back);
        v("_icon", _icon);
        v("_killedView", _killedView);
    }
};

class SurvivorInfosPanel : public engine::Component {
public:
    engine::ObjRef<SurvivorInfoCell> _cellPrefab;
    engine::ObjRef<engine::Transform> _cellsHolder;

    /// One cell per survivor, cell i showing survivor i.
    void SetContent(const std::vector<SurvivorInfo>& infos);
    void UpdateCellViews();
    const std::vector<engine::ObjRef<SurvivorInfoCell>>& Cells() const { return _cells; }

    template <class V>
    void Visit(V& v) {
        v("_cellPrefab", _cellPrefab);
        v("_cellsHolder", _cellsHolder);
    }

private:
    std::vector<engine::ObjRef<SurvivorInfoCell>> _cells;
};

}  // namespace game
