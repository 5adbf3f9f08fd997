/*
 * Turns the frame's SpawnSound requests into Sound objects and keeps the mixer's two volumes in
 * step with the saved switches. Init collects the filter, the pool, the scene data and the
 * settings' audio table, which Run then uses. For each request Run finds the table entry, makes a
 * copy of the sound template and hands it the entry; from there the Sound looks after its own end.
 */
#include "game/services/audio/AudioSystem.h"

#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/GameSettings.h"
#include "game/services/audio/AudioConfig.h"
#include "game/services/audio/Sound.h"

namespace game::Audio {

void AudioSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _spawnSounds = &world.Filter<SpawnSound>().End();
    _requests = &world.GetPool<SpawnSound>();
    if (auto* shared = systems.GetShared<ASharedData>()) _sceneData = shared->SceneData;
    _config = Facade::Settings().AudioConfig.Get();
    if (!_config)
        engine::Log::Warning("AudioSystem: GameSettings has no AudioConfig; no sound will play");
    else if (!_config->SoundPrefab)
        engine::Log::Warning("AudioSystem: {} has no SoundPrefab; no sound will play",
                             engine::Content::FileOf(_config->Path()));
    ApplyMixerSwitches();
}

void AudioSystem::ApplyMixerSwitches() {
    // Without a config or a mixer the switches have no effect, and sounds are still played.
    engine::AudioMixer* mixer = _config ? _config->Mixer.Get() : nullptr;
    if (!mixer) return;
    const GeneralState& state = Facade::State().GeneralState;
    // 0 dB leaves the level unchanged and -80 dB is practically silence, so the switches mute
    // without stopping a source.
    mixer->SetFloat(MUSIC_KEY, state.MusicOff ? LOWER_LIMIT_MIXER_VOLUME : 0.0f);
    mixer->SetFloat(SOUNDS_KEY, state.SoundsOff ? LOWER_LIMIT_MIXER_VOLUME : 0.0f);
}

void AudioSystem::Run(engine::EcsSystems&) {
    // Repeated every frame, so a switch changed in the save is heard on the next update without
    // any notice to this system.
    ApplyMixerSwitches();
    if (!_config) return;
    for (int entity : *_spawnSounds) {
        const SoundData* data = _config->GetSoundData(_requests->Get(entity).DataType);
        // An empty or unknown sound type and an entry without a clip are skipped without a log
        // line, before any object is made.
        if (!data || data->Clip.IsEmpty()) continue;
        const Sound* prefab = _config->SoundPrefab.Get();
        if (!prefab) continue;  // an audio table without a sound template: silence, as without a clip
        // The scene data is looked up for each request because it may be gone; the sound is then
        // made with a null parent.
        const ASceneData* sceneData = _sceneData.Get();
        engine::Transform* parent = sceneData ? sceneData->SoundsParent() : nullptr;
        if (Sound* sound = engine::Instantiate(prefab, parent)) sound->SetContent(*data, _config->SoundGroup);
    }
}

void RegisterAudioSystems() {
    SystemRegistry::Register<AudioSystem>("AudioSystem");
}

}  // namespace game::Audio
