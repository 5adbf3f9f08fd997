#pragma once
/// The loot-box screen (a popup): the loot-box offers placed in the content, each bought for
/// inventory items; a bought box with something to loot opens the roulette.
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/lootbox/UI_LootBox.h"

#include <vector>

namespace game {

class UI_LootBoxes : public UIComponent {
public:
    engine::ObjRef<engine::Button> _backButton;
    std::vector<engine::ObjRef<UI_LootBox>> _lootBoxes;

    template <class V>
    void Visit(V& v) {
        v("_backButton", _backButton);
        v("_lootBoxes", _lootBoxes);
    }

    bool IsPopup() const override { return true; }
    /// The back button hides the screen; every offer gets the buy handler.
    void Start() override;
    void OnDestroy() override;

    /// Some loot box of the screen is not bought yet (asked of the screen's template too).
    bool HasAvailableLootBoxes() const;
    /// Every offer refreshes.
    void UpdateLootBoxes();
    /// A press on an offer's buy button.
    void OnBuy(ShopItemData& data);

private:
    engine::ListenerList<>::Token _backToken = 0;
};

}  // namespace game
