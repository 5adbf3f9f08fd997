/*
 * Plays clips by matching voice handles to the channels of one installed back end. Voices has one
 * entry per channel, at the same index, and Install swaps both together. Play picks a channel,
 * raises its generation and returns both as the handle; later calls go through Find, which ignores
 * handles whose voice was stopped or replaced. Most entry points reach the back end through
 * Backend(), which installs the silent one when none is open.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

#include <memory>
#include <vector>

namespace engine {
namespace {

struct Voice {
    // Raised each time Play takes the channel, so a handle to the voice before it stops matching.
    uint32_t Generation = 0;
    uint64_t Order = 0;  // start order: the oldest is dropped first
    // Stays true after a clip ends by itself, until Stop or the next Play on the channel;
    // ChannelPlays also asks the back end.
    bool Active = false;
    bool Loop = false;
    float Volume = 1.0f;
    float Angle = 0.0f;
    bool Spatial = false;
    AssetRef<AudioMixerGroup> Group;
};

struct EngineState {
    std::unique_ptr<IAudioBackend> Backend;
    std::vector<Voice> Voices;
    uint64_t NextOrder = 0;
    int Dropped = 0;
};

EngineState& State() {
    static EngineState state;
    return state;
}

void Install(std::unique_ptr<IAudioBackend> backend) {
    EngineState& s = State();
    if (s.Backend)
        for (size_t i = 0; i < s.Voices.size(); ++i)
            if (s.Voices[i].Active) s.Backend->Stop(static_cast<int>(i));
    // Generations carry on, so handles from the previous back end never match a new voice.
    std::vector<Voice> voices(backend ? static_cast<size_t>(backend->ChannelCount()) : 0);
    // Channels that the previous back end did not have start at generation 0.
    for (size_t i = 0; i < voices.size(); ++i)
        voices[i].Generation = i < s.Voices.size() ? s.Voices[i].Generation : 0;
    s.Backend.reset();  // the device closes before another may open
    s.Backend = std::move(backend);
    s.Voices = std::move(voices);
    s.Dropped = 0;
}

Voice* Find(AudioVoice handle) {
    EngineState& s = State();
    if (handle.IsNull() || handle.Channel >= s.Voices.size()) return nullptr;
    Voice& voice = s.Voices[handle.Channel];
    return voice.Active && voice.Generation == handle.Generation ? &voice : nullptr;
}

ChannelMix MixOf(const Voice& voice) {
    const AudioMixerGroup* group = voice.Group.Get();
    return {voice.Volume * (group ? group->Gain() : 1.0f), voice.Angle, voice.Spatial};
}

bool ChannelPlays(size_t channel) {
    EngineState& s = State();
    // Active is tested first; no voice can be active without a back end, so the pointer is valid
    // when it is used.
    return s.Voices[channel].Active && s.Backend->IsPlaying(static_cast<int>(channel));
}

}  // namespace

void AudioEngine::Open(Output output) {
    if (output == Output::Device) {
        std::string error;
        if (auto device = SdlAudioBackend::Open(&error)) {
            Install(std::move(device));
            Log::Info("Audio: playing through SDL2_mixer");
            return;
        }
        Log::Warning("Audio: no sound device ({}); playing silently", error);
    }
    Install(std::make_unique<HeadlessAudioBackend>());
}

void AudioEngine::Close() {
    Install(nullptr);
}

IAudioBackend& AudioEngine::Backend() {
    if (!State().Backend) Install(std::make_unique<HeadlessAudioBackend>());
    return *State().Backend;
}

// Null when a device back end is installed.
HeadlessAudioBackend* AudioEngine::Headless() {
    return dynamic_cast<HeadlessAudioBackend*>(&Backend());
}

AudioVoice AudioEngine::Play(const AudioClip& clip, const VoiceSettings& settings) {
    if (clip.IsEmpty()) return {};
    // Must come before Voices is read: it may install a back end, which sizes that list.
    IAudioBackend& backend = Backend();
    EngineState& s = State();
    // A free channel, else the oldest one-shot voice, else the oldest voice.
    size_t channel = s.Voices.size();
    for (size_t i = 0; i < s.Voices.size() && channel == s.Voices.size(); ++i)
        if (!ChannelPlays(i)) channel = i;
    if (channel == s.Voices.size()) {
        // Pass 0 considers one-shots only, pass 1 all voices. With a loop of order 4 and one-shots
        // of 7 and 9, the voice of order 7 goes; with loops only, the lowest order goes.
        for (int pass = 0; pass < 2 && channel == s.Voices.size(); ++pass) {
            uint64_t oldest = UINT64_MAX;
            for (size_t i = 0; i < s.Voices.size(); ++i)
                if ((pass == 1 || !s.Voices[i].Loop) && s.Voices[i].Order < oldest) {
                    oldest = s.Voices[i].Order;
                    channel = i;
                }
        }
        if (channel == s.Voices.size()) return {};  // a back end without channels
        ++s.Dropped;
    }
    Voice& voice = s.Voices[channel];
    if (voice.Active) backend.Stop(static_cast<int>(channel));
    // Retired before the new clip starts, so if Start fails the old handle is already dead and the
    // channel counts as free.
    voice.Active = false;
    ++voice.Generation;
    Voice next{voice.Generation, s.NextOrder++,    true,          settings.Loop, settings.Volume,
               settings.Angle,   settings.Spatial, settings.Group};
    if (!backend.Start(static_cast<int>(channel), *clip.Data(), settings.Loop, settings.Pitch, MixOf(next)))
        return {};
    // Stored only after a successful start, so a refused clip never leaves an active voice.
    voice = std::move(next);
    return {static_cast<uint32_t>(channel), voice.Generation};
}

void AudioEngine::Stop(AudioVoice handle) {
    if (Voice* voice = Find(handle)) {
        Backend().Stop(static_cast<int>(handle.Channel));
        voice->Active = false;
    }
}

bool AudioEngine::IsPlaying(AudioVoice handle) {
    return Find(handle) && Backend().IsPlaying(static_cast<int>(handle.Channel));
}

double AudioEngine::Position(AudioVoice handle) {
    return IsPlaying(handle) ? Backend().Position(static_cast<int>(handle.Channel)) : 0.0;
}

void AudioEngine::SetMix(AudioVoice handle, float volume, float angle, bool spatial) {
    Voice* voice = Find(handle);
    if (!voice) return;
    // Both mixes use the group's present gain, so a change of group gain alone shows no difference
    // here; RefreshMix is what sends it to the playing channels.
    const ChannelMix before = MixOf(*voice);
    voice->Volume = volume;
    voice->Angle = angle;
    voice->Spatial = spatial;
    if (const ChannelMix after = MixOf(*voice); after != before)
        Backend().SetMix(static_cast<int>(handle.Channel), after);
}

void AudioEngine::RefreshMix() {
    EngineState& s = State();
    // Unlike most calls here, this does not install a back end: with none open there is nothing to
    // refresh.
    if (!s.Backend) return;
    for (size_t i = 0; i < s.Voices.size(); ++i)
        if (ChannelPlays(i)) s.Backend->SetMix(static_cast<int>(i), MixOf(s.Voices[i]));
}

int AudioEngine::PlayingCount() {
    Backend();
    int count = 0;
    for (size_t i = 0; i < State().Voices.size(); ++i) count += ChannelPlays(i) ? 1 : 0;
    return count;
}

int AudioEngine::DroppedCount() {
    return State().Dropped;
}

}  // namespace engine
