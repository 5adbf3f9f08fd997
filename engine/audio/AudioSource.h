#pragma once
/// A sound player on a scene object: a clip, its output group, volume, pitch and looping, and for
/// 3D sources a distance fade and direction from the active listener. Sound plays in real time,
/// whatever the time scale. Disabling or destroying the source stops what it plays.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    AudioClip Clip;
    AssetRef<AudioMixerGroup> OutputAudioMixerGroup;
    float Volume = 1.0f;  ///< 0..1
    float Pitch = 1.0f;
    bool Loop = false;
    /// Plays the clip whenever the source becomes enabled on an active object.
    bool PlayOnAwake = true;
    /// 0: plain 2D sound; 1: fully placed in the world.
    float SpatialBlend = 0.0f;
    /// Full volume up to MinDistance, then falling as MinDistance / distance, held from MaxDistance.
    float MinDistance = 1.0f;
    float MaxDistance = 500.0f;

    template <class V>
    void Visit(V& v) {
        v("Clip", Clip);
        v("OutputAudioMixerGroup", OutputAudioMixerGroup);
        v("Volume", Volume);
        v("Pitch", Pitch);
        v("Loop", Loop);
        v("PlayOnAwake", PlayOnAwake);
        v("SpatialBlend", SpatialBlend);
        v("MinDistance", MinDistance);
        v("MaxDistance", MaxDistance);
    }

    /// Plays Clip from its start (restarting it when it plays).
    void Play();
    /// Plays a clip once beside whatever plays, at Volume times `volumeScale`.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot.
    void Stop();
    /// True while the clip or a one-shot plays.
    bool IsPlaying() const;
    /// Seconds into the playing clip; 0 when it does not play.
    float Time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Follows changes of volume and, for 3D sources, of position and listener.
    void LateUpdate() override;

private:
    VoiceSettings SettingsFor(float volume) const;
    void Mix(float& volume, float& angle, bool& spatial) const;

    AudioVoice _voice;
    struct OneShot {
        AudioVoice Voice;
        float Scale;
    };
    std::vector<OneShot> _oneShots;
};

/// The ears of 3D sound; the first enabled one on an active object is used.
class AudioListener : public Component {
public:
    static AudioListener* Current();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
