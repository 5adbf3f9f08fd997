#pragma once
/// The authored tests over the player's state that decide which parts of the sandbox HUD show.
#include "game/meta/ingame/ConditionVisibleCheck.h"

namespace game::UIState {

/// A shootable weapon is equipped (the last equip message was UIEvent_EquipWeapon1).
class IsShootableWeaponEquiped : public UIStateCondition {
public:
    bool IsDone(const UIEventPlayerState& playerState) const override { return playerState.WeaponID == 1; }

    template <class V>
    void Visit(V&) {}
};

}  // namespace game::UIState
