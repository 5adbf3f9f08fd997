/*
 * Turns a fresh copy of the sound template into one playing sound that removes itself. AudioSystem
 * makes the copy and calls SetContent on it right away.
 */
#include "game/services/audio/Sound.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/services/audio/AudioConfig.h"

namespace game::Audio {

engine::AudioSource* Sound::Source() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    return _audioSource.Get();
}

void Sound::SetContent(const SoundData& soundData, const engine::AssetRef<engine::AudioMixerGroup>& group) {
    engine::AudioSource* source = Source();
    if (!source) {
        engine::Log::Error("Sound \"{}\": the sound template has no AudioSource", Name());
        // Nothing else here would remove the object, so a template without a source would leave
        // one behind for each request.
        engine::Object::Destroy(GetGameObject());
        return;
    }
    // Group, clip and volume are set before Play so that the sound starts with them.
    source->OutputAudioMixerGroup = group;
    source->Clip = soundData.Clip;
    source->Volume = soundData.Volume;
    source->Play();
    if (soundData.Clip.IsEmpty())
        engine::Object::Destroy(GetGameObject());
    else
        engine::Object::DestroyRealtime(GetGameObject(), soundData.Clip.Length());
}

}  // namespace game::Audio
