#pragma once
// A vehicle kind for tests: its speed and whether it is driven are set by hand.
#include "game/combat/vehicles/Vehicle.h"

namespace game::test {

class TestVehicle final : public Vehicle {
public:
    void OnPlayerMount(VehicleDriver&) override {}
    void OnPlayerUnmount(VehicleDriver&) override {}
    void Control(PlayerInputData) override {}
    float Speed() const override { return CurrentSpeed; }
    bool HasDriver() const override { return Driven; }

    float CurrentSpeed = 0.0f;
    bool Driven = false;
};

}  // namespace game::test
