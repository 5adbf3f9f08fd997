#pragma once
/// The seat behaviour every kind shares: the driver's object sits hidden under the seat while it
/// drives and is given back where it sat (or at the exit point), upright, under its old parent.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <vector>

#include <glm/vec3.hpp>

namespace game::VehicleSeat {

/// Remembers the driver's parent and re-parents it under `seat`, keeping its world pose. With
/// `oldPos` it also remembers the driver's local position under the seat.
void Sit(engine::Transform& driver, engine::Transform& seat,
         engine::ObjRef<engine::Transform>& oldDriverParent, glm::vec3* oldPos);

/// Shows the driver again, puts it back at `oldPos` under the seat (when given), re-parents it to
/// its old parent (the scene root when that is gone) with no rotation of its own, then moves it to
/// the exit point when there is one.
void Leave(engine::Transform& driver, const engine::ObjRef<engine::Transform>& oldDriverParent,
           const glm::vec3* oldPos, const engine::Transform* exitPoint);

/// Shows or hides every object of the list (the parts shown only while driven).
void SetAllActive(const std::vector<engine::ObjRef<engine::GameObject>>& objects, bool active);

}  // namespace game::VehicleSeat
