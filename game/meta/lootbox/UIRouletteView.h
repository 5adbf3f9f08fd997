#pragma once
/// The roulette's row of slots: built from a roll's lootable entries (shuffled and repeated to at
/// least MinSlotsCount), it spins left on real time, wrapping slots round, and stops with the won
/// slot a little off the centre.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/lootbox/OpenLootBox.h"
#include "game/meta/lootbox/UIRouletteSlot.h"

#include <vector>

namespace game {

class UIRouletteView : public engine::Component {
public:
    engine::ObjRef<UIRouletteSlot> _slotPrefab;
    engine::ObjRef<engine::RectTransform> _slotParent;
    int32_t MinSlotsCount = 7;
    float SlotSize = 375.0f;  ///< pixels
    float _spinTime = 5.0f;   ///< seconds of real time
    engine::Ease _easeType = engine::Ease::OutCubic;
    int32_t _fullSpinCount = 1;
    std::vector<float> _finalDeviationFromCenterList{-0.4f, 0.4f};

    template <class V>
    void Visit(V& v) {
        v("_slotPrefab", _slotPrefab);
        v("_slotParent", _slotParent);
        v("MinSlotsCount", MinSlotsCount);
        v("SlotSize", SlotSize);
        v("_spinTime", _spinTime);
        v("_easeType", _easeType);
        v("_fullSpinCount", _fullSpinCount);
        v("_finalDeviationFromCenterList", _finalDeviationFromCenterList);
    }

    /// Replaces the slots by the roll's lootable entries, shuffled and repeated whole to at least
    /// MinSlotsCount; slot i stands at w/2 + b(i - 0.5), moved left by n·b from i = 4 on.
    void SetContent(const OpenLootBoxData& data);
    /// The spin to the won entry and its win animation; ends when both have.
    engine::Routine Spin();

    const std::vector<engine::ObjRef<UIRouletteSlot>>& Slots() const { return _slots; }
    /// Where slot i starts, with n slots.
    glm::vec2 StartPosition(int i, int n) const;

private:
    void MoveSlots(float distance);

    std::vector<engine::ObjRef<UIRouletteSlot>> _slots;
    OpenLootBoxData _data;
};

}  // namespace game
