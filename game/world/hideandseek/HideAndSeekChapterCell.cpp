/*
 * Fills a chapter's room cells from its configuration and saved state, and keeps one room
 * selected. Clicks travel from the button through RoomCell::Click to the chapter's OnRoomClicked,
 * which changes SelectRoomData and refreshes the highlights. Selection is compared by RoomData
 * address, so cells and SelectRoomData must point into the same configuration's RoomDatas.
 */
#include "game/world/hideandseek/HideAndSeekChapterCell.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextFormat.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/ui/ScrollViewFocusFunctions.h"
#include "game/frame/utils/Helper.h"
#include "game/world/hideandseek/CellList.h"
#include "game/world/hideandseek/HideAndSeekHelper.h"

namespace game {

void CompleteViewRoomCell::UpdateView(bool survivorWin, bool monsterWin) {
    Helper::SafeSetActive(_completeSurvivorGameView.Get(), survivorWin);
    Helper::SafeSetActive(_notCompleteSurvivorGameView.Get(), !survivorWin);
    Helper::SafeSetActive(_completeMonsterGameView.Get(), monsterWin);
    Helper::SafeSetActive(_notCompleteMonsterGameView.Get(), !monsterWin);
    Helper::SafeSetActive(_completeView.Get(), survivorWin && monsterWin);
}

void RoomCell::Init(std::function<void(RoomCell&)> onClicked) { _onClicked = std::move(onClicked); }

void RoomCell::Start() {
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { Click(); });
}

void RoomCell::OnDestroy() {
    // The listener captures this, so it must be removed before the cell goes away.
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
}

void RoomCell::Click() {
    if (_onClicked) _onClicked(*this);
}

void RoomCell::SetContent(const RoomData& roomData, const HideAndSeekRoomState& roomState, bool locked) {
    Room = &roomData;
    _locked = locked;
    Helper::SafeSetActive(_lockView.Get(), locked);
    if (engine::Text* label = _nameText.Get()) label->SetText(roomData.Name);
    if (engine::Image* icon = _icon.Get(); icon && !roomData.Icon.IsEmpty()) icon->SetSprite(roomData.Icon);
    if (CompleteViewRoomCell* complete = _completeView.Get())
        complete->UpdateView(roomState.WasSurvivorWin, roomState.WasMonsterWin);
}

void RoomCell::UpdateSelect(bool isSelect) { Helper::SafeSetActive(_selectView.Get(), isSelect); }

void HideAndSeekChapterCell::SetContent(HideAndSeekChapterConfig& chapterConfig) {
    ChapterConfig = &chapterConfig;
    HideAndSeekChapterState& state = Facade::State().HideAndSeekState.GetOrCreateChapterState(chapterConfig.Id);
    if (engine::Text* label = _nameText.Get()) label->SetText(chapterConfig.Name);
    const auto& rooms = chapterConfig.RoomDatas;
    // The callback runs for new cells only; reused cells keep the handler they got when made,
    // which already points to this chapter.
    KeepCellCount<RoomCell>(_cells, _cellPrefab.Get(), _cellsHolder.Get(), rooms.size(), [this](RoomCell& cell) {
        cell.Init([this](RoomCell& clicked) { OnRoomClicked(clicked); });
    });
    // Bounded by the cells, not the rooms, because KeepCellCount may leave fewer when the template
    // or holder is missing.
    for (size_t i = 0; i < _cells.size(); ++i) {
        // Only the previous room matters: with the first completed and the second not, the second
        // is open and the third locked.
        const bool locked = i > 0 && !HideAndSeekHelper::IsCompleted(state.GetOrCreateRoomState(rooms[i - 1].Id));
        _cells[i]->SetContent(rooms[i], state.GetOrCreateRoomState(rooms[i].Id), locked);
    }
    SelectRoomData = nullptr;
    // Stops at the first uncompleted room; if all are completed the last one stays selected, and
    // with no rooms the selection is null.
    for (const RoomData& room : rooms) {
        SelectRoomData = &room;
        if (!HideAndSeekHelper::IsCompleted(state.GetOrCreateRoomState(room.Id))) break;
    }
    UpdateSelects();
    // The layout is rebuilt before scrolling so that the focus works from the cells' new places.
    if (engine::Transform* holder = _cellsHolder.Get())
        if (engine::LayoutGroup* layout = holder->GetGameObject()->GetComponent<engine::LayoutGroup>())
            layout->Rebuild();
    ScrollToSelected();
}

void HideAndSeekChapterCell::SetNumber(int number) {
    if (engine::Text* label = _numberText.Get()) label->SetText(engine::Format(_numberTextFormat, number));
}

void HideAndSeekChapterCell::OnRoomClicked(RoomCell& cell) {
    // Locked rooms and repeat clicks end here, so OnSelectRoomChanged fires only on a real change
    // made by a click; SetContent does not call it.
    if (cell.Locked() || cell.Room == SelectRoomData) return;
    SelectRoomData = cell.Room;
    UpdateSelects();
    if (OnSelectRoomChanged) OnSelectRoomChanged();
}

void HideAndSeekChapterCell::UpdateSelects() {
    for (const auto& cell : _cells)
        if (cell) cell->UpdateSelect(cell->Room == SelectRoomData);
}

void HideAndSeekChapterCell::ScrollToSelected() {
    // Ends the earlier scroll first, even if no new one starts, so two routines never drive the
    // same view.
    _snap.Stop();
    engine::ScrollRect* scroll = _scrollRect.Get();
    if (!scroll || !GetGameObject()->ActiveInHierarchy()) return;
    for (const auto& cell : _cells) {
        if (!cell || cell->Room != SelectRoomData) continue;
        if (engine::RectTransform* item = cell->GetComponent<engine::RectTransform>())
            _snap = StartRoutine(ScrollViewFocusFunctions::FocusOnItemCoroutine(scroll, item, {0.0f, 0.0f}, _snapScrollSpeed));
        return;
    }
}

}  // namespace game
