#pragma once
/// Plays the frame's sound requests and applies the saved music and sound switches to the mixer.
#include "engine/ecs/Ecs.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/entry/SharedData.h"
#include "game/services/audio/AudioComponents.h"

namespace game::Audio {

class AudioConfig;

class AudioSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    static constexpr const char* MUSIC_KEY = "MusicVolume";
    static constexpr const char* SOUNDS_KEY = "SoundsVolume";
    static constexpr float LOWER_LIMIT_MIXER_VOLUME = -80.0f;  ///< decibels

    /// Applies the switches.
    void Init(engine::EcsSystems& systems) override;
    /// Applies the switches, then plays every request (it leaves them for the pipeline to delete).
    void Run(engine::EcsSystems& systems) override;

private:
    void ApplyMixerSwitches();

    AudioConfig* _config = nullptr;  // settings assets live for the whole process
    engine::EcsFilter* _spawnSounds = nullptr;
    engine::EcsPool<SpawnSound>* _requests = nullptr;
    engine::ObjRef<ASceneData> _sceneData;
};

/// Puts AudioSystem under its pipeline name.
void RegisterAudioSystems();

}  // namespace game::Audio
