#pragma once
/// The selection screen's chapter: its name and number and one cell per room in a scroll view.
/// Rooms after the first stay locked until the one before is won in either role; clicking an
/// unlocked room selects it.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"
#include "game/world/hideandseek/HideAndSeekState.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

/// Which roles a room was won in.
class CompleteViewRoomCell : public engine::Component {
public:
    engine::ObjRef<engine::GameObject> _completeView;
    engine::ObjRef<engine::GameObject> _notCompleteSurvivorGameView;
    engine::ObjRef<engine::GameObject> _completeSurvivorGameView;
    engine::ObjRef<engine::GameObject> _notCompleteMonsterGameView;
    engine::ObjRef<engine::GameObject> _completeMonsterGameView;

    /// The complete view only when both roles were won.
    void UpdateView(bool survivorWin, bool monsterWin);

    template <class V>
    void Visit(V& v) {
        v("_completeView", _completeView);
        v("_notCompleteSurvivorGameView", _notCompleteSurvivorGameView);
        v("_completeSurvivorGameView", _completeSurvivorGameView);
        v("_notCompleteMonsterGameView", _notCompleteMonsterGameView);
        v("_completeMonsterGameView", _completeMonsterGameView);
    }
};

class RoomCell : public engine::Component {
public:
    engine::ObjRef<engine::Text> _nameText;
    engine::ObjRef<engine::Image> _icon;
    engine::ObjRef<engine::Button> _button;
    engine::ObjRef<engine::GameObject> _selectView;
    engine::ObjRef<engine::GameObject> _lockView;
    engine::ObjRef<CompleteViewRoomCell> _completeView;
    const RoomData* Room = nullptr;  // a record inside a configuration asset, which lives for the process

    /// The click handler, called with this cell.
    void Init(std::function<void(RoomCell&)> onClicked);
    void SetContent(const RoomData& roomData, const HideAndSeekRoomState& roomState, bool locked);
    void UpdateSelect(bool isSelect);
    bool Locked() const { return _locked; }
    /// What the button does: the click handler, once initialised.
    void Click();

    void Start() override;
    void OnDestroy() override;

    template <class V>
    void Visit(V& v) {
        v("_nameText", _nameText);
        v("_icon", _icon);
        v("_button", _button);
        v("_selectView", _selectView);
        v("_lockView", _lockView);
        v("_completeView", _completeView);
    }

private:
    std::function<void(RoomCell&)> _onClicked;
    bool _locked = false;
    engine::ListenerList<>::Token _clickToken = 0;
};

class HideAndSeekChapterCell : public engine::Component {
public:
    float _snapScrollSpeed = 10.0f;
    engine::ObjRef<engine::Text> _nameText;
    std::string _numberTextFormat = "Chapter {0}";
    engine::ObjRef<engine::Text> _numberText;
    engine::ObjRef<RoomCell> _cellPrefab;
    engine::ObjRef<engine::Transform> _cellsHolder;
    engine::ObjRef<engine::ScrollRect> _scrollRect;
    const RoomData* SelectRoomData = nullptr;
    /// Told when a click selects another room (the screen shows the selected room's name).
    std::function<void()> OnSelectRoomChanged;
    HideAndSeekChapterConfig* ChapterConfig = nullptr;

    /// One room cell per room; selects the first room not won, at most the last, and scrolls to it.
    void SetContent(HideAndSeekChapterConfig& chapterConfig);
    void SetNumber(int number);
    const std::vector<engine::ObjRef<RoomCell>>& Cells() const { return _cells; }

    template <class V>
    void Visit(V& v) {
        v("_snapScrollSpeed", _snapScrollSpeed);
        v("_nameText", _nameText);
        v("_numberTextFormat", _numberTextFormat);
        v("_numberText", _numberText);
        v("_cellPrefab", _cellPrefab);
        v("_cellsHolder", _cellsHolder);
        v("_scrollRect", _scrollRect);
    }

private:
    void OnRoomClicked(RoomCell& cell);
    void UpdateSelects();
    void ScrollToSelected();

    std::vector<engine::ObjRef<RoomCell>> _cells;
    engine::RoutineHandle _snap;
};

}  // namespace game
