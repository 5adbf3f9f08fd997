#pragma once
/// The object of one one-shot sound: plays its entry of the audio table once, then goes away.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

namespace game::Audio {

struct SoundData;

class Sound : public engine::Component {
public:
    /// Routes the source to the group, sets clip and volume and plays; the object is destroyed
    /// after the clip's length in unscaled time (a pause does not hold finished sounds back), at
    /// once when there is no clip.
    void SetContent(const SoundData& soundData, const engine::AssetRef<engine::AudioMixerGroup>& group);
    /// The audio source on this object, looked up on first use and kept.
    engine::AudioSource* Source();

    engine::ObjRef<engine::AudioSource> _audioSource;

    template <class V>
    void Visit(V& v) {
        v("_audioSource", _audioSource);
    }
};

}  // namespace game::Audio
