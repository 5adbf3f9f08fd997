/*
 * Seats a driver's transform under a vehicle and later gives it back. Sit fills the old parent and
 * seat position that Leave reads, so the caller must keep both in between.
 */
#include "game/combat/vehicles/VehicleSeat.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace game::VehicleSeat {

void Sit(engine::Transform& driver, engine::Transform& seat,
         engine::ObjRef<engine::Transform>& oldDriverParent, glm::vec3* oldPos) {
    oldDriverParent = engine::ObjRef<engine::Transform>(driver.Parent());
    driver.SetParent(&seat, true);
    // Read after the re-parenting, so the position is relative to the seat.
    if (oldPos) *oldPos = driver.LocalPosition();
}

void Leave(engine::Transform& driver, const engine::ObjRef<engine::Transform>& oldDriverParent,
           const glm::vec3* oldPos, const engine::Transform* exitPoint) {
    driver.GetGameObject()->SetActive(true);
    // Set while still under the seat, so it follows the vehicle: with oldPos (1, 0, 0) and an
    // unrotated, unscaled seat now at (10, 0, 0), the driver comes out at (11, 0, 0).
    if (oldPos) driver.SetLocalPosition(*oldPos);
    driver.SetParent(oldDriverParent.Get(), true);
    driver.SetLocalRotation(engine::Quat::Identity());
    if (exitPoint) driver.SetPosition(exitPoint->Position());
}

void SetAllActive(const std::vector<engine::ObjRef<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace game::VehicleSeat
