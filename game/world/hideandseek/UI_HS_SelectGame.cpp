/*
 * Lets the player pick a chapter, a room and a side before a round. SetContent finds the chapter
 * to open with, and SelectChapter then sets the selected room, labels, buttons and lock status
 * together. Moving on needs the current chapter's rooms completed and a rewarded ad watched, both
 * read from the saved HideAndSeekState. A role button calls the scenario's callback first and
 * hides the screen after a delay; that delayed call has the screen as its tween target, so opening
 * again or destroying the screen cancels it.
 */
#include "game/world/hideandseek/UI_HS_SelectGame.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextFormat.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/Helper.h"
#include "game/services/ads/ProxyAds.h"
#include "game/world/hideandseek/HideAndSeekHelper.h"

namespace game {

// The tokens are kept for OnDestroy, since the listeners hold a bare this.
void UI_HS_SelectGame::Start() {
    if (engine::Button* button = _hideButton.Get())
        _hideToken = button->onClick.AddListener([this] { OnButton_Hide(); });
    if (engine::Button* button = _seekButton.Get())
        _seekToken = button->onClick.AddListener([this] { OnButton_Seek(); });
    if (engine::Button* button = _nextChapterButton.Get())
        _nextToken = button->onClick.AddListener([this] { OnButton_NextChapter(); });
    if (engine::Button* button = _previousChapterButton.Get())
        _previousToken = button->onClick.AddListener([this] { OnButton_PreviousChapter(); });
}

// Also the chapter cell's callback for a changed room; without a room the label is emptied.
void UI_HS_SelectGame::ShowRoomName() {
    const RoomData* room = SelectRoomData();
    if (engine::Text* label = _roomNameText.Get()) label->SetText(room ? room->Name : std::string());
}

void UI_HS_SelectGame::OnDestroy() {
    if (engine::Button* button = _hideButton.Get()) button->onClick.RemoveListener(_hideToken);
    if (engine::Button* button = _seekButton.Get()) button->onClick.RemoveListener(_seekToken);
    if (engine::Button* button = _nextChapterButton.Get()) button->onClick.RemoveListener(_nextToken);
    if (engine::Button* button = _previousChapterButton.Get()) button->onClick.RemoveListener(_previousToken);
    // The cell's callback captures this, so it is cleared before the screen goes.
    if (HideAndSeekChapterCell* cell = _chapterCell.Get()) cell->OnSelectRoomChanged = nullptr;
    engine::TweenEngine::Main().Kill(this);
}

void UI_HS_SelectGame::SetContent(
    const std::vector<engine::AssetRef<HideAndSeekChapterConfig>>& chapterConfigs) {
    // Opened again before an earlier choice's hide has run: it stays open.
    engine::TweenEngine::Main().Kill(this);
    _chapterConfigs = chapterConfigs;
    int start = 0;
    const auto& chapterStates = Facade::State().HideAndSeekState;
    // Walks past chapters that are both completed and unlocked onwards. With three chapters and
    // the first two passed, start ends at 2; the bound keeps the last chapter selected even when
    // it is done too. An empty list leaves 0, which SelectChapter reports.
    for (; start + 1 < static_cast<int>(_chapterConfigs.size()); ++start) {
        const HideAndSeekChapterConfig* chapter = _chapterConfigs[start].Get();
        if (!chapter) break;
        // Find adds no entry here, and a chapter without saved state counts as not unlocked
        // onwards.
        const HideAndSeekChapterState* state = chapterStates.ChapterStates.Find(chapter->Id);
        const bool unlockedOnwards = state && state->UnlockNextChapterByAds;
        if (!(HideAndSeekHelper::WasAllRoomsCompleted(*chapter) && unlockedOnwards)) break;
    }
    SelectChapter(start);
}

// Null when the index is out of range or the reference gives no config, so callers must test the
// result.
HideAndSeekChapterConfig* UI_HS_SelectGame::SelectChapterConfig() const {
    if (_selectChapterIndex < 0 || _selectChapterIndex >= static_cast<int>(_chapterConfigs.size()))
        return nullptr;
    return _chapterConfigs[_selectChapterIndex].Get();
}

void UI_HS_SelectGame::SelectChapter(int index) {
    _selectChapterIndex = index;
    // Cleared first, or a chapter without rooms would keep the previous chapter's room and still
    // offer the roles.
    _selectRoomData = nullptr;
    HideAndSeekChapterConfig* chapter = SelectChapterConfig();
    if (!chapter) {
        engine::Log::Error("UI_HS_SelectGame: the HideAndSeekConfig has no chapters; no role is offered");
    } else if (chapter->RoomDatas.empty()) {
        engine::Log::Error("UI_HS_SelectGame: chapter '{}' has no rooms; no role is offered", chapter->Id);
    } else {
        HideAndSeekChapterState& state =
            Facade::State().HideAndSeekState.GetOrCreateChapterState(chapter->Id);
        // Stops at the first room not completed: with the first done and the second open, the
        // second is selected. When all are completed the last one stays selected. Rooms passed on
        // the way get a saved state if they had none.
        for (const RoomData& room : chapter->RoomDatas) {
            // Points into the chapter config's own list, so that list must not change while the
            // room is selected.
            _selectRoomData = &room;
            if (!HideAndSeekHelper::IsCompleted(state.GetOrCreateRoomState(room.Id))) break;
        }
    }
    if (engine::Text* label = _chapterNameText.Get()) label->SetText(chapter ? chapter->Name : std::string());
    if (engine::Text* label = _roomNameText.Get())
        label->SetText(_selectRoomData ? _selectRoomData->Name : std::string());
    Helper::SafeSetActive(_roleButtonsView.Get(), _selectRoomData != nullptr);
    // Shown whenever a next chapter exists, locked or not; the lock views and the button's handler
    // deal with the lock.
    Helper::SafeSetActive(_nextChapterButtonView.Get(), NextChapterConfig() != nullptr);
    Helper::SafeSetActive(_previousChapterButtonView.Get(), index - 1 >= 0);
    // Indices start at 0 and the shown number at 1, so the first chapter reads as 1.
    if (engine::Text* label = _numberText.Get()) label->SetText(engine::Format(_numberTextFormat, index + 1));
    // Without a chapter or room the cell is left as it was; the hidden role buttons keep the
    // player from starting.
    if (HideAndSeekChapterCell* cell = _chapterCell.Get(); cell && chapter && _selectRoomData) {
        cell->SetContent(*chapter);
        cell->SetNumber(index + 1);
        cell->OnSelectRoomChanged = [this] { ShowRoomName(); };
    }
    // Comes after the index is set, because the status belongs to the selected chapter.
    UpdateNextChapterLockStatus();
}

HideAndSeekChapterConfig* UI_HS_SelectGame::NextChapterConfig() const {
    const int next = _selectChapterIndex + 1;
    if (next < 0 || next >= static_cast<int>(_chapterConfigs.size())) return nullptr;
    return _chapterConfigs[next].Get();
}

void UI_HS_SelectGame::UpdateNextChapterLockStatus() {
    const HideAndSeekChapterConfig* chapter = SelectChapterConfig();
    // Starts from the strictest status, so a missing chapter stays locked. Completed rooms are
    // tested before the ad, so an ad is not offered while rooms are still open.
    _nextChapterLockStatus = ChapterLockStatus::RoomsNotCompleted;
    if (chapter && HideAndSeekHelper::WasAllRoomsCompleted(*chapter)) {
        const HideAndSeekChapterState& state = Facade::State().HideAndSeekState.GetOrCreateChapterState(chapter->Id);
        _nextChapterLockStatus = state.UnlockNextChapterByAds ? ChapterLockStatus::None : ChapterLockStatus::NoAds;
    }
    Helper::SafeSetActive(_nextChapterAllCompleteRoomLockView.Get(),
                          _nextChapterLockStatus == ChapterLockStatus::RoomsNotCompleted);
    Helper::SafeSetActive(_nextChapterAdsLockView.Get(), _nextChapterLockStatus == ChapterLockStatus::NoAds);
}

void UI_HS_SelectGame::OnButton_NextChapter() {
    if (!NextChapterConfig()) return;
    // Uses the status stored by the last UpdateNextChapterLockStatus, so code that changes the
    // saved progress while the screen is open must call that again.
    switch (_nextChapterLockStatus) {
        case ChapterLockStatus::RoomsNotCompleted:
            return;
        case ChapterLockStatus::NoAds:
            TryUnlockNextChapterByAds();
            return;
        case ChapterLockStatus::None:
            SelectChapter(_selectChapterIndex + 1);
            return;
    }
}

void UI_HS_SelectGame::OnButton_PreviousChapter() {
    if (_selectChapterIndex - 1 >= 0) SelectChapter(_selectChapterIndex - 1);
}

void UI_HS_SelectGame::TryUnlockNextChapterByAds() {
    const HideAndSeekChapterConfig* chapter = SelectChapterConfig();
    const HideAndSeekChapterConfig* next = NextChapterConfig();
    if (!chapter || !next) return;
    // The chapter is kept by id: the reward may come after the screen (or the state map's
    // layout) has changed, and the player watched the ad either way.
    ProxyAds::AddTryShowAdsRewardEvent(
        [chapterId = chapter->Id, screen = engine::ObjRef<UI_HS_SelectGame>(this)] {
            // Written before the screen is looked up, because the lookup may end the callback
            // early.
            Facade::State().HideAndSeekState.GetOrCreateChapterState(chapterId).UnlockNextChapterByAds = true;
            UI_HS_SelectGame* self = screen.Get();
            if (!self) return;
            self->UpdateNextChapterLockStatus();
            // The status was just worked out for the chapter selected now, which may differ from
            // the one the ad was for; the screen moves on only if that chapter is open onwards.
            if (self->_nextChapterLockStatus == ChapterLockStatus::None && self->NextChapterConfig())
                self->SelectChapter(self->_selectChapterIndex + 1);
        },
        next->Id, "", "");
}

void UI_HS_SelectGame::OnButton_Hide() {
    // The choice is reported at once and only the hiding waits.
    if (OnSelectHide) OnSelectHide();
    HideAfterDelay();
}

void UI_HS_SelectGame::OnButton_Seek() {
    if (OnSelectSeek) OnSelectSeek();
    HideAfterDelay();
}

void UI_HS_SelectGame::HideAfterDelay() {
    // A second press replaces the pending hide, so the delay starts again and one call remains.
    engine::TweenEngine::Main().Kill(this);
    engine::TweenEngine::Main()
        .DelayedCall(_afterSelectSideHideDelay,
                     [screen = engine::ObjRef<UI_HS_SelectGame>(this)] {
                         // The reference reads as empty once the screen is destroyed, so a late
                         // call does nothing.
                         if (UI_HS_SelectGame* self = screen.Get()) self->Hide();
                     })
        .SetTarget(this);
}

}  // namespace game
