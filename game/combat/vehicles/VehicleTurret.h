#pragma once
/// The turning gun shared by the tank, the war robot and the turret: the look and aim joysticks
/// turn it, it never rolls, and each frame its pitch is pulled back within its limits.
#include "engine/scene/Transform.h"
#include "game/characters/input/PlayerInputData.h"

#include <glm/vec2.hpp>

namespace game::VehicleTurret {

/// An angle above 180 counts as val − 360; the result is clamped to [min, max].
float AngleClamp(float val, float min, float max);

/// The look joystick's direction (held or not) plus the weapon-aim and both vehicle-weapon
/// joysticks' directions while each is held.
glm::vec2 AimInput(const PlayerInputData& input);

/// Turns `top` by (turnSpeed × a.y × dt, −turnSpeed × a.x × dt, 0) about its own axes, then
/// drops any roll from its local rotation.
void Aim(engine::Transform& top, float turnSpeed, glm::vec2 a, float dt);

/// Blends `top`'s local rotation by dt × 5 towards its own angles with the pitch clamped and no roll.
void LimitPitch(engine::Transform& top, float minAngle, float maxAngle, float dt);

}  // namespace game::VehicleTurret
