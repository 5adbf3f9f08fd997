/*
 * Seats a driver in a fixed gun and turns its top: Control aims from the input, and the per-frame
 * update then holds the pitch within its limits.
 */
#include "game/combat/vehicles/Vehicle_Turret.h"

#include "engine/core/Time.h"
#include "game/combat/vehicles/VehicleSeat.h"
#include "game/combat/vehicles/VehicleTurret.h"

namespace game {

void Vehicle_Turret::OnPlayerMount(VehicleDriver& driver) {
    driver.GetGameObject()->SetActive(false);
    VehicleSeat::Sit(*driver.GetTransform(), *GetTransform(), oldDriverParent, &oldPos);
    hasDriver = true;
    playerEnter.Invoke();
}

void Vehicle_Turret::OnPlayerUnmount(VehicleDriver& driver) {
    VehicleSeat::Leave(*driver.GetTransform(), oldDriverParent, &oldPos, exitPoint.Get());
    hasDriver = false;
    playerLeave.Invoke();
}

void Vehicle_Turret::Control(PlayerInputData input) {
    // Without a top the input is ignored.
    if (engine::GameObject* top = topGO.Get())
        VehicleTurret::Aim(*top->GetTransform(), topTurnSpeed, VehicleTurret::AimInput(input),
                           engine::Time::DeltaTime());
}

void Vehicle_Turret::Start() {
    // Puts the callbacks' listeners in the empty state before anyone mounts.
    playerLeave.Invoke();
}

// Runs with or without a driver, so a top left beyond its limits is still corrected.
void Vehicle_Turret::Update() {
    if (engine::GameObject* top = topGO.Get())
        VehicleTurret::LimitPitch(*top->GetTransform(), minForwardAngle, maxForwardAngle,
                                  engine::Time::DeltaTime());
}

}  // namespace game
