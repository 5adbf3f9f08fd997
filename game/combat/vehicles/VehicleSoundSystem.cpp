/*
 * Switches each vehicle's engine sound with its driver and sets the pitch from its speed. Run
 * needs the filter and pools from Init and visits entities that carry both a sound and a vehicle.
 */
#include "game/combat/vehicles/VehicleSoundSystem.h"

namespace game {

void VehicleSoundSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _sounds = &world.Filter<RefComponent<VehicleSound>>().Inc<RefComponent<Vehicle>>().End();
    _soundPool = &world.GetPool<RefComponent<VehicleSound>>();
    _vehicles = &world.GetPool<RefComponent<Vehicle>>();
}

void VehicleSoundSystem::Run(engine::EcsSystems&) {
    for (int entity : *_sounds) {
        const VehicleSound* sound = _soundPool->Get(entity).Value.Get();
        const Vehicle* vehicle = _vehicles->Get(entity).Value.Get();
        engine::AudioSource* source = sound ? sound->AudioSource() : nullptr;
        if (!source || !vehicle) continue;
        const bool driven = vehicle->HasDriver();
        source->SetEnabled(driven);
        if (driven && !source->IsPlaying()) source->Play();
        // With the default values a speed of 10 gives 0.5 + 0.02 × 10 = 0.7, and from 50 on the
        // pitch stays at 1.5. A negative speed would fall below the minimum and is held at 0.5.
        const float pitch = sound->MinPitch() + sound->PitchMultiplier() * vehicle->Speed();
        source->Pitch = pitch < sound->MinPitch()   ? sound->MinPitch()
                        : pitch > sound->MaxPitch() ? sound->MaxPitch()
                                                    : pitch;
    }
}

}  // namespace game
