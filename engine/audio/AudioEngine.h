#pragma once
/// The process's audio output: one back end (the SDL2_mixer device or the headless one) and the
/// voices playing on its channels. The number of voices is capped by the back end's channels:
/// a new voice on a full mixer drops the oldest one-shot voice (looping voices, the music, go
/// last). Without an explicit Open the headless back end is used.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

#include <cstdint>

namespace engine {

class HeadlessAudioBackend;

/// A playing voice: channel and generation, so a handle to a finished voice stays harmless.
struct AudioVoice {
    uint32_t Channel = 0;
    uint32_t Generation = 0;
    bool IsNull() const { return Generation == 0; }
    friend bool operator==(AudioVoice, AudioVoice) = default;
};

/// How a voice is to play; the volume is the source's (times a one-shot's scale and the
/// distance), the group's volume is applied by the engine.
struct VoiceSettings {
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    AssetRef<AudioMixerGroup> Group;
    float Angle = 0.0f;
    bool Spatial = false;
};

class AudioEngine {
public:
    enum class Output { Headless, Device };

    /// Stops every voice and opens the back end. A device that cannot be opened gives the headless
    /// back end and one warning: the game never stops for sound.
    static void Open(Output output);
    /// Stops every voice and closes the back end (the next use opens the headless one).
    static void Close();
    static IAudioBackend& Backend();
    /// The back end when it is the headless one, else null.
    static HeadlessAudioBackend* Headless();

    /// Starts a clip; null for an empty clip or one the back end cannot play.
    static AudioVoice Play(const AudioClip& clip, const VoiceSettings& settings);
    static void Stop(AudioVoice voice);
    static bool IsPlaying(AudioVoice voice);
    /// Seconds into the clip; 0 when not playing.
    static double Position(AudioVoice voice);
    /// Changes volume and direction of a playing voice.
    static void SetMix(AudioVoice voice, float volume, float angle, bool spatial);
    /// Applies the groups' volumes again (after a mixer parameter changed).
    static void RefreshMix();

    static int PlayingCount();
    /// Voices stopped to make room for newer ones since the back end opened.
    static int DroppedCount();
};

}  // namespace engine
