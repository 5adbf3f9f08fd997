/*
 * Schedules the owning object's destruction once, on start; a negative delay counts as zero.
 */
#include "game/combat/vehicleweapons/SelfDestroyTimer.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace game {

void SelfDestroyTimer::Start() {
    engine::Object::Destroy(GetGameObject(), std::max(_seconds, 0.0f));
}

}  // namespace game
