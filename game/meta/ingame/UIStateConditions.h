#pragma once
/// The authored tests over the player's state that decide which parts of the sandbox HUD show.
#include "game/meta/ingame/ConditionVisibleCheck.h"

#include <memory>
#include <string>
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
    bool Validate(const std::string& sPrefix) const override;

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
    bool Validate(const std::string& sPrefix) const override;

    template <class V>
    void Visit(V& v) {
        v("_conditions", _conditions);
    }
};

/// Holds while its inner condition does not. Content is expected to set the inner condition; one
/// left out never holds, so a broken record hides its objects rather than showing them for good.
class Not : public UIStateCondition {
public:
    std::unique_ptr<UIStateCondition> _condition;

    bool IsDone(const UIEventPlayerState& playerState) const override {
        return _condition && !_condition->IsDone(playerState);
    }
    /// False, with sPrefix + "; _condition is null", when the inner condition is missing.
    bool Validate(const std::string& sPrefix) const override;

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

/// An object placed in the world is selected.
class IsObjectSelect : public UIStateCondition {
public:
    bool IsDone(const UIEventPlayerState& playerState) const override { return playerState.IsObjectSelect; }

    template <class V>
    void Visit(V&) {}
};

/// Anything is in hand: a weapon, a tool or the detonator.
class HasEquipWeapon : public UIStateCondition {
public:
    bool IsDone(const UIEventPlayerState& playerState) const override { return playerState.WeaponID > 0; }

    template <class V>
    void Visit(V&) {}
};

/// The last weapon-equip message was number Id (1 shootable, 2 melee, 3 tool, 4 detonator).
template <int Id>
class IsWeaponKindEquiped : public UIStateCondition {
public:
    bool IsDone(const UIEventPlayerState& playerState) const override { return playerState.WeaponID == Id; }

    template <class V>
    void Visit(V&) {}
};

using IsShootableWeaponEquiped = IsWeaponKindEquiped<1>;
using IsMeleeWeaponEquiped = IsWeaponKindEquiped<2>;
using IsToolEquiped = IsWeaponKindEquiped<3>;
using IsDetonatorEquiped = IsWeaponKindEquiped<4>;

/// The last weapon-equip message was number `id`, authored.
class IsWeaponEquiped : public UIStateCondition {
public:
    int id = 0;

    bool IsDone(const UIEventPlayerState& playerState) const override { return playerState.WeaponID == id; }

    template <class V>
    void Visit(V& v) {
        v("id", id);
    }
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
