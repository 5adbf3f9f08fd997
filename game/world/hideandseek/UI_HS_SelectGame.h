#pragma once
/// The hide-and-seek selection screen: which chapter and room is played, and the two role
/// buttons. (Chapter paging, room cells and chapter unlocking join with their feature.)
#include "engine/content/AssetRef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"

#include <functional>
#include <vector>

namespace game {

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

    /// Set by the scenario.
    std::function<void()> OnSelectHide;
    std::function<void()> OnSelectSeek;

    /// Keeps the chapters and selects the first one that is not both completed and unlocked
    /// onwards (at most the last), and in it the first room not completed (at most the last).
    /// No chapters, or a chapter without rooms: one error line and no role is offered.
    void SetContent(const std::vector<engine::AssetRef<HideAndSeekChapterConfig>>& chapterConfigs);
    /// The chapter shown, or none.
    HideAndSeekChapterConfig* SelectChapterConfig() const;
    /// The room selected in it, or none.
    const RoomData* SelectRoomData() const { return _selectRoomData; }

    /// Role buttons: the scenario's choice, then the screen hides after the delay.
    void OnButton_Hide();
    void OnButton_Seek();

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
    }

private:
    void SelectChapter(int index);
    void HideAfterDelay();

    std::vector<engine::AssetRef<HideAndSeekChapterConfig>> _chapterConfigs;
    int _selectChapterIndex = 0;
    const RoomData* _selectRoomData = nullptr;
    engine::ListenerList<>::Token _hideToken = 0;
    engine::ListenerList<>::Token _seekToken = 0;
};

}  // namespace game
