/*
 * Turns the mixer's decibel levels into linear factors: a changed level is stored on the mixer
 * asset before the engine is told to re-mix, and each group looks its level up again when asked
 * for its gain.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DecibelsToGain(float decibels) {
    if (decibels <= -80.0f) return 0.0f;
    // Dividing by 20 gives an amplitude ratio: -20 dB becomes 0.1.
    return std::pow(10.0f, decibels / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    if (std::find(ExposedParameters.begin(), ExposedParameters.end(), name) == ExposedParameters.end())
        return false;
    auto it = _values.find(name);
    if (it == _values.end()) it = _values.emplace(std::string(name), 0.0f).first;
    // A first set to 0 dB also ends here, as new entries start at 0.
    if (it->second == decibels) return true;
    it->second = decibels;
    AudioEngine::RefreshMix();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    if (std::find(ExposedParameters.begin(), ExposedParameters.end(), name) == ExposedParameters.end())
        return false;
    auto it = _values.find(name);
    decibels = it == _values.end() ? 0.0f : it->second;
    return true;
}

float AudioMixerGroup::Gain() const {
    const AudioMixer* mixer = Mixer.Get();
    float decibels = 0.0f;
    if (!mixer || VolumeParameter.empty() || !mixer->GetFloat(VolumeParameter, decibels)) return 1.0f;
    return DecibelsToGain(decibels);
}

}  // namespace engine
