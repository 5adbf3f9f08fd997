#pragma once
/// The authored tests over the player's state that decide which parts of the sandbox HUD show.
#include "game/meta/ingame/ConditionVisibleCheck.h"

#include <memory>
#include <vector>

namespace game::UIState {

/// Holds as soon as one entry holds, in list order; an empty list never holds.
class Or : public UIStateCondition {
public:
    std::vector<std::unique_ptr<UIStateCondition>> _conditions;

    bool IsDone(const UIEventPlayerState& playerState) const override {
        for (const auto& condition : _conditions)
            if (condition && condition->IsDone(playerState)) return true;
        return false;
    }

    template <class V>
    void Visit(V& v) {
        v("_conditions", _conditions);
    }
};

/// Fails as soon as one entry fails, in list order; an empty list holds.
class And : public UIStateCondition {
public:
    std::vector<std::unique_ptr<UIStateCondition>> _conditions;

    bool IsDone(const UIEventPlayerState& playerState) const override {
        for (const auto& condition : _conditions)
            if (!condition || !condition->IsDone(playerState)) return false;
        return true;
    }

    template <class V>
    void Visit(V& v) {
        v("_conditions", _conditions);
    }
};

/// Holds while its inner condition does not (a missing inner condition counts as holding).
class Not : public UIStateCondition {
public:
    std::unique_ptr<UIStateCondition> _condition;

    bool IsDone(const UIEventPlayerState& playerState) const override {
        return !_condition || !_condition->IsDone(playerState);
    }

    template <class V>
    void Visit(V& v) {
        v("_condition", _condition);
    }
};

/// The player stands in a vehicle's enter zone.
class IsNearVehicle : public UIStateCondition {
public:
    bool IsDone(const UIEventPlayerState& playerState) const override { return playerState.IsNearVehicle; }

    template <class V>
    void Visit(V&) {}
};

/// The player drives a vehicle.
class IsVehicle : public UIStateCondition {
public:
    bool IsDone(const UIEventPlayerState& playerState) const override { return playerState.IsVehicle; }

    template <class V>
    void Visit(V&) {}
};

/// The player drives a vehicle of kind K (or one derived from it).
template <class K>
class IsVehicleOfKind : public UIStateCondition {
public:
    bool IsDone(const UIEventPlayerState& playerState) const override {
        return playerState.IsVehicle && dynamic_cast<const K*>(playerState.Vehicle.Get()) != nullptr;
    }

    template <class V>
    void Visit(V&) {}
};

/// A shootable weapon is equipped (the last equip message was UIEvent_EquipWeapon1).
class IsShootableWeaponEquiped : public UIStateCondition {
public:
    bool IsDone(const UIEventPlayerState& playerState) const override { return playerState.WeaponID == 1; }

    template <class V>
    void Visit(V&) {}
};

/// The driven vehicle carries at least `n` weapons (one vehicle-weapon joystick per weapon).
class IsVehicleWeaponPresent : public UIStateCondition {
public:
    int n = 0;

    bool IsDone(const UIEventPlayerState& playerState) const override {
        return playerState.VehicleWeapons >= n;
    }

    template <class V>
    void Visit(V& v) {
        v("n", n);
    }
};

}  // namespace game::UIState
