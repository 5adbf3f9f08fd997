#pragma once
/// A vehicle's engine sound: a looping source that plays while the vehicle is driven, its pitch
/// rising with the vehicle's speed from MinPitch to MaxPitch.
#include "engine/audio/AudioSource.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class VehicleSound : public AEcsComponent {
public:
    float MinPitch() const { return _minPitch; }
    float MaxPitch() const { return _maxPitch; }
    float PitchMultiplier() const { return _pitchMultiplier; }
    engine::AudioSource* AudioSource() const { return _audioSource.Get(); }

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<VehicleSound>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("_minPitch", _minPitch);
        v("_maxPitch", _maxPitch);
        v("_pitchMultiplier", _pitchMultiplier);
        v("_audioSource", _audioSource);
    }

    float _minPitch = 0.5f;
    float _maxPitch = 1.5f;
    float _pitchMultiplier = 0.02f;
    engine::ObjRef<engine::AudioSource> _audioSource;
};

}  // namespace game
