#pragma once
/// The loot-box screen (a popup). Opening loot boxes arrives with the loot boxes themselves; until
/// then no loot box can be opened.
#include "game/frame/ui/UIMain.h"

namespace game {

class UI_LootBoxes : public UIComponent {
public:
    bool IsPopup() const override { return true; }
    /// Some loot box of the screen can be opened now (asked of the screen's template).
    bool HasAvailableLootBoxes() const { return false; }
};

}  // namespace game
