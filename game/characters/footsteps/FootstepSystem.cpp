/*
 * Two passes decide who is moving and write the answer to Locked, then a third pass counts down
 * every footstep owner's timer and plays a clip once it is unlocked and due. The third pass reads
 * flags set in the same Run, so it has to come last. Init stores the filters and pools that Run
 * dereferences and must be called first.
 */
#include "game/characters/footsteps/FootstepSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/characters/footsteps/FootstepComponents.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/combat/vehicles/Vehicle.h"

#include <glm/geometric.hpp>

namespace game {

void FootstepSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _characters =
        &world.Filter<RefComponent<CharacterMovement>>().Inc<RefComponent<FootstepComponent>>().End();
    _vehicles = &world.Filter<RefComponent<Vehicle>>().Inc<RefComponent<FootstepComponent>>().End();
    _footsteps = &world.Filter<RefComponent<FootstepComponent>>().End();
    _movements = &world.GetPool<RefComponent<CharacterMovement>>();
    _vehiclePool = &world.GetPool<RefComponent<Vehicle>>();
    _footstepPool = &world.GetPool<RefComponent<FootstepComponent>>();
}

void FootstepSystem::Run(engine::EcsSystems&) {
    for (int entity : *_characters) {
        CharacterMovement* movement = _movements->Get(entity).Value.Get();
        FootstepComponent* footstep = _footstepPool->Get(entity).Value.Get();
        if (!movement || !footstep) continue;
        // The walking input, not the body's speed: pushing against a wall still makes steps.
        const glm::vec3 input = movement->SavedMovementVelocity;
        const bool inWater = movement->InWater();
        // The dot product is a squared length: an input of length 0.2 gives 0.04 and stays locked,
        // one of 0.3 gives 0.09 and steps.
        const bool moving = (movement->IsGrounded() || inWater) && glm::dot(input, input) > MoveThreshold;
        footstep->IsSwim = inWater;
        footstep->Locked = !moving;
    }
    for (int entity : *_vehicles) {
        Vehicle* vehicle = _vehiclePool->Get(entity).Value.Get();
        FootstepComponent* footstep = _footstepPool->Get(entity).Value.Get();
        if (!vehicle || !footstep) continue;
        footstep->Locked = !(vehicle->HasDriver() && vehicle->Speed() > MoveThreshold);
    }

    const float dt = engine::Time::DeltaTime();
    for (int entity : *_footsteps) {
        FootstepComponent* footstep = _footstepPool->Get(entity).Value.Get();
        if (!footstep) continue;
        // Runs down while locked too, so the first step after starting to move sounds at once.
        footstep->Timer -= dt;
        if (footstep->Locked || footstep->Timer > 0.0f) continue;
        const auto& clips = footstep->IsSwim ? footstep->SwimClips : footstep->DefaultClips;
        // Set to the full interval, not added to, so a timer far below zero after a long pause
        // gives one step and no burst. It restarts before the empty check, so an owner without
        // clips also waits its interval.
        footstep->Timer = footstep->IsSwim ? footstep->SwimInterval : footstep->DefaultInterval;
        if (clips.empty()) continue;
        const int count = static_cast<int>(clips.size());
        // In turn, three clips and a count of 4 give index 1.
        const int index =
            footstep->RandomClips ? engine::Random::RangeInt(0, count) : footstep->PlayClipCount % count;
        if (engine::AudioSource* source = footstep->AudioSource.Get()) source->PlayOneShot(clips[index]);
        ++footstep->PlayClipCount;
    }
}

}  // namespace game
