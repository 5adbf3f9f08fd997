#pragma once
/// The mixer: output groups whose volume follows an exposed parameter in decibels. Both are
/// configuration assets; the parameter values live on the mixer asset for the process.
///     {"$type": "AudioMixer", "ExposedParameters": ["MusicVolume", "SoundsVolume"]}
///     {"$type": "AudioMixerGroup", "Mixer": {"$asset": "Audio/Mixer"}, "VolumeParameter": "MusicVolume"}
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer : public Asset {
public:
    /// Names that SetFloat and GetFloat accept; each starts at 0 dB.
    std::vector<std::string> ExposedParameters;

    template <class V>
    void Visit(V& v) {
        v("ExposedParameters", ExposedParameters);
    }

    /// Sets an exposed parameter (decibels) and re-mixes the playing voices; false for a name
    /// that is not exposed.
    bool SetFloat(std::string_view name, float decibels);
    /// False (value untouched) for a name that is not exposed.
    bool GetFloat(std::string_view name, float& decibels) const;

private:
    std::map<std::string, float, std::less<>> _values;
};

class AudioMixerGroup : public Asset {
public:
    AssetRef<AudioMixer> Mixer;
    /// The exposed parameter that sets this group's volume; none: the group plays at 0 dB.
    std::string VolumeParameter;

    template <class V>
    void Visit(V& v) {
        v("Mixer", Mixer);
        v("VolumeParameter", VolumeParameter);
    }

    /// The group's volume as a linear factor (0 at or below -80 dB).
    float Gain() const;
};

/// Decibels to a linear factor; -80 dB and below is silence.
float DecibelsToGain(float decibels);

}  // namespace engine
