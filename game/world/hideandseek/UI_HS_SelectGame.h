#pragma once
/// The hide-and-seek selection screen: which chapter and room is played, paging between chapters
/// with the next chapter's locks (rooms to win first, then a rewarded ad), and the two role
/// buttons.
#include "engine/content/AssetRef.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/world/hideandseek/HideAndSeekChapterCell.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

/// Why the next chapter cannot be opened yet.
enum class ChapterLockStatus : int32_t { None = 0, RoomsNotCompleted = 1, NoAds = 2 };
ENGINE_ENUM_NAMES(ChapterLockStatus, {{ChapterLockStatus::None, "None"},
                                      {ChapterLockStatus::RoomsNotCompleted, "RoomsNotCompleted"},
                                      {ChapterLockStatus::NoAds, "NoAds"}})

class UI_HS_SelectGame : public UIComponent {
public:
    /// Seconds between a role press and the screen hiding.
    float _afterSelectSideHideDelay = 0.5f;
    engine::ObjRef<engine::Text> _chapterNameText;
    engine::ObjRef<engine::Text> _roomNameText;
    /// Holds both role buttons; hidden while there is no room to play.
    engine::ObjRef<engine::GameObject> _roleButtonsView;
    engine::ObjRef<engine::Button> _hideButton;
    engine::ObjRef<engine::Button> _seekButton;
    engine::ObjRef<engine::GameObject> _nextChapterButtonView;
    engine::ObjRef<engine::GameObject> _previousChapterButtonView;
    engine::ObjRef<engine::Button> _nextChapterButton;
    engine::ObjRef<engine::Button> _previousChapterButton;
    /// Shown while the next chapter waits for this one's rooms to be won.
    engine::ObjRef<engine::GameObject> _nextChapterAllCompleteRoomLockView;
    /// Shown while the next chapter waits for a rewarded ad.
    engine::ObjRef<engine::GameObject> _nextChapterAdsLockView;
    std::string _numberTextFormat = "Chapter {0}";
    engine::ObjRef<engine::Text> _numberText;
    /// The chapter's rooms; with it the room chosen there is the one played.
    engine::ObjRef<HideAndSeekChapterCell> _chapterCell;

    /// Set by the scenario.
    std::function<void()> OnSelectHide;
    std::function<void()> OnSelectSeek;

    /// Keeps the chapters and selects the first one that is not both completed and unlocked
    /// onwards (at most the last), and in it the first room not completed (at most the last).
    /// No chapters, or a chapter without rooms: one error line and no role is offered.
    void SetContent(const std::vector<engine::AssetRef<HideAndSeekChapterConfig>>& chapterConfigs);
    /// The chapter shown, or none.
    HideAndSeekChapterConfig* SelectChapterConfig() const;
    /// The chapter after the one shown, or none.
    HideAndSeekChapterConfig* NextChapterConfig() const;
    ChapterLockStatus NextChapterLockStatus() const { return _nextChapterLockStatus; }
    int SelectChapterIndex() const { return _selectChapterIndex; }
    /// The room selected in it, or none.
    const RoomData* SelectRoomData() const {
        const HideAndSeekChapterCell* cell = _chapterCell.Get();
        return cell && _selectRoomData ? cell->SelectRoomData : _selectRoomData;
    }

    /// The room name label: the selected room's name.
    void ShowRoomName();
    /// Role buttons: the scenario's choice, then the screen hides after the delay.
    void OnButton_Hide();
    void OnButton_Seek();
    /// Next chapter: nothing while its rooms are not won, the ad offer while it waits for one,
    /// else the next chapter. Previous chapter: the one before, when there is one.
    void OnButton_NextChapter();
    void OnButton_PreviousChapter();
    /// Asks for a rewarded ad for the next chapter; on success the shown chapter's state records
    /// the unlock (even when the screen is gone by then) and the screen moves on.
    void TryUnlockNextChapterByAds();

    void Start() override;
    void OnDestroy() override;

    template <class V>
    void Visit(V& v) {
        v("_afterSelectSideHideDelay", _afterSelectSideHideDelay);
        v("_chapterNameText", _chapterNameText);
        v("_roomNameText", _roomNameText);
        v("_roleButtonsView", _roleButtonsView);
        v("_hideButton", _hideButton);
        v("_seekButton", _seekButton);
        v("_nextChapterButtonView", _nextChapterButtonView);
        v("_previousChapterButtonView", _previousChapterButtonView);
        v("_nextChapterButton", _nextChapterButton);
        v("_previousChapterButton", _previousChapterButton);
        v("_nextChapterAllCompleteRoomLockView", _nextChapterAllCompleteRoomLockView);
        v("_nextChapterAdsLockView", _nextChapterAdsLockView);
        v("_numberTextFormat", _numberTextFormat);
        v("_numberText", _numberText);
        v("_chapterCell", _chapterCell);
    }

private:
    void SelectChapter(int index);
    void HideAfterDelay();
    void UpdateNextChapterLockStatus();

    std::vector<engine::AssetRef<HideAndSeekChapterConfig>> _chapterConfigs;
    int _selectChapterIndex = 0;
    const RoomData* _selectRoomData = nullptr;
    engine::ListenerList<>::Token _hideToken = 0;
    engine::ListenerList<>::Token _seekToken = 0;
    engine::ListenerList<>::Token _nextToken = 0;
    engine::ListenerList<>::Token _previousToken = 0;
    ChapterLockStatus _nextChapterLockStatus = ChapterLockStatus::RoomsNotCompleted;
};

}  // namespace game
