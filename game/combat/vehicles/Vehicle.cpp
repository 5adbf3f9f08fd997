/*
 * Carries out getting in and out of a vehicle, in two halves: Vehicle records its driver and
 * notifies the kind and the listeners, while VehicleDriver records its vehicle and takes the
 * character out of physics. Each half keeps its own reference and does not itself call the other,
 * so both must be run for the two to agree.
 */
#include "game/combat/vehicles/Vehicle.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace game {

bool Vehicle::Validate(const std::string& sPrefix, Mode) {
    if (!_camera) {
        engine::Log::Error(sPrefix + " camera is null");
        return false;
    }
    return true;
}

const std::vector<engine::ObjRef<engine::Component>>& Vehicle::Listeners() {
    // A flag rather than an empty-list test, so a vehicle without listeners is not searched again.
    // Listeners added after the first call are not picked up.
    if (!_listenersBuilt) {
        _listenersBuilt = true;
        for (engine::Component* component : GetComponentsInChildren<engine::Component>(true))
            if (dynamic_cast<IVehiclePlayerMountListener*>(component))
                _listeners.push_back(engine::ObjRef<engine::Component>(component));
    }
    return _listeners;
}

void Vehicle::PlayerMount(VehicleDriver& driver) {
    // Set first, so the kind and the listeners can already read Driver(); PlayerUnmount clears it
    // last for the same reason.
    _driver = engine::ObjRef<VehicleDriver>(&driver);
    OnPlayerMount(driver);
    for (const auto& listener : Listeners())
        if (auto* mountListener = dynamic_cast<IVehiclePlayerMountListener*>(listener.Get()))
            mountListener->OnPlayerMount();
}

void Vehicle::PlayerUnmount(VehicleDriver& driver) {
    OnPlayerUnmount(driver);
    for (const auto& listener : Listeners())
        if (auto* mountListener = dynamic_cast<IVehiclePlayerMountListener*>(listener.Get()))
            mountListener->OnPlayerUnmount();
    _driver = {};
}

void VehicleDriver::OnMount(Vehicle& vehicle) {
    SetVehicleControlled(&vehicle);
    // OnUnmount leaves the list filled, so colliders of an earlier ride are dropped here.
    colliders.clear();
    // Only the colliders that are on now: a switched-off one (a melee trigger between swings)
    // must stay off when the character gets out.
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(false)) {
        if (!collider->Enabled()) continue;
        colliders.push_back(engine::ObjRef<engine::Collider>(collider));
        collider->SetEnabled(false);
    }
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

void VehicleDriver::OnUnmount(Vehicle&) {
    SetVehicleControlled(nullptr);
    for (const auto& collider : colliders)
        if (engine::Collider* live = collider.Get()) live->SetEnabled(true);
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
}

}  // namespace game
