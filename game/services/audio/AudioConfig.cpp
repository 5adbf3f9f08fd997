/*
 * Finds entries of the audio table by text and checks that the mixer and the sound template offer
 * what AudioSystem and Sound ask of them.
 */
#include "game/services/audio/AudioConfig.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/services/audio/AudioSystem.h"
#include "game/services/audio/Sound.h"

#include <algorithm>

namespace game::Audio {

const SoundData* AudioConfig::GetSoundData(const SoundDataType& type) const {
    if (type.Empty()) return nullptr;
    auto it = std::find_if(SoundDatas.begin(), SoundDatas.end(),
                           [&](const SoundData& data) { return data.Id == type.value; });
    // The pointer leads into SoundDatas itself, so it holds only until that vector changes.
    return it == SoundDatas.end() ? nullptr : &*it;
}

bool AudioConfig::Validate(std::string_view prefix) const {
    bool ok = true;
    // An unset Mixer, like an unset SoundPrefab below, is passed over and leaves the result true.
    if (const engine::AudioMixer* mixer = Mixer.Get()) {
        for (const char* key : {AudioSystem::MUSIC_KEY, AudioSystem::SOUNDS_KEY}) {
            float unused = 0.0f;
            // Only GetFloat's result matters here, the value is dropped. A failure does not stop
            // the loop, so one run logs both missing volumes.
            if (!mixer->GetFloat(key, unused)) {
                engine::Log::Error("{}: field \"Mixer\" does not expose \"{}\"", prefix, key);
                ok = false;
            }
        }
    }
    if (const Sound* prefab = SoundPrefab.Get(); prefab && !prefab->GetComponent<engine::AudioSource>()) {
        engine::Log::Error("{}: field \"SoundPrefab\" has no AudioSource", prefix);
        ok = false;
    }
    return ok;
}

}  // namespace game::Audio
