/*
 * Each frame turns the object by Rot times the frame time, so the rate does not depend on the
 * frame rate.
 */
#include "game/world/props/AsteroidRotation.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace game {

void AsteroidRotation::Update() { GetTransform()->Rotate(Rot * engine::Time::DeltaTime(), engine::Space::Self); }

}  // namespace game
