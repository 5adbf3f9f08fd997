#pragma once
/// The button of a screen that opens the loot-box screen; shown only while some loot box there
/// can still be bought (asked of the screen's template, again whenever the roulette closes).
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "game/meta/lootbox/UI_LootBoxes.h"

#include <memory>

namespace game {

class OpenLootBoxesButton : public engine::Component {
public:
    engine::ObjRef<engine::Button> _button;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
    }

    void Awake() override;
    void OnDestroy() override;
    void UpdateView();
    /// Opens the loot-box screen.
    void Press();

private:
    engine::ObjRef<UI_LootBoxes> _lootBoxPrefab;
    engine::ListenerList<>::Token _clickToken = 0;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace game
