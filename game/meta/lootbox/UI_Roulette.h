#pragma once
/// The roulette (a popup): spins to a bought box's roll and plays the win; afterwards the same box
/// can be bought again from it. Its buttons stay hidden while it spins.
#include "engine/core/Routine.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/lootbox/OpenLootBox.h"
#include "game/meta/lootbox/UIRouletteView.h"
#include "game/meta/lootbox/UI_LootBox.h"

#include <memory>

namespace game {

class UI_Roulette : public UIComponent {
public:
    engine::ObjRef<engine::Button> _backButton;
    engine::ObjRef<UIRouletteView> _rouletteView;
    engine::ObjRef<UI_BuyLootBoxButton> _buyButton;

    template <class V>
    void Visit(V& v) {
        v("_backButton", _backButton);
        v("_rouletteView", _rouletteView);
        v("_buyButton", _buyButton);
    }

    bool IsPopup() const override { return true; }
    void Awake() override;
    void OnDestroy() override;

    /// Keeps the roll, hands the offer to the buy button and starts the spin.
    void SetContent(std::shared_ptr<ShopItemData> shopData, const OpenLootBoxData& lootBoxData);
    /// Buying the offer again from the roulette.
    void OnBuy(ShopItemData& data);
    /// Refreshes or hides the loot-box screen, tells the screens and hides the roulette.
    void Close();

    const OpenLootBoxData& CurrentLootBoxData() const { return _currentLootBoxData; }
    /// The spin and the win are still playing.
    bool IsSpinning() const { return _show.IsRunning(); }

private:
    engine::Routine ShowRoulette();
    void SetButtonsShown(bool shown);

    OpenLootBoxData _currentLootBoxData;
    engine::RoutineHandle _show;
    engine::ListenerList<>::Token _backToken = 0;
};

}  // namespace game
