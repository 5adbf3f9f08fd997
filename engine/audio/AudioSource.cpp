/*
 * Plays a source's sounds through AudioEngine and keeps only voice handles: one for the main clip
 * and a list for the one-shots. Starting a voice and the per-frame update both go through Mix, so
 * a voice begins with the same level and direction rules that LateUpdate applies afterwards.
 * Listeners sit in one shared list in the order they were enabled, and Mix uses the front one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scene/GameObject.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<ObjRef<AudioListener>>& Listeners() {
    static std::vector<ObjRef<AudioListener>> listeners;
    return listeners;
}

}  // namespace

AudioListener* AudioListener::Current() {
    auto& listeners = Listeners();
    // Listeners that no longer exist go first, so front() is a live one.
    std::erase_if(listeners, [](const ObjRef<AudioListener>& l) { return !l.Get(); });
    return listeners.empty() ? nullptr : listeners.front().Get();
}

void AudioListener::OnEnable() {
    Listeners().emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(Listeners(),
                  [this](const ObjRef<AudioListener>& l) { return !l.Get() || l.Get() == this; });
}

void AudioSource::Mix(float& volume, float& angle, bool& spatial) const {
    angle = 0.0f;
    spatial = false;
    const float blend = std::clamp(SpatialBlend, 0.0f, 1.0f);
    AudioListener* listener = blend > 0.0f ? AudioListener::Current() : nullptr;
    if (!listener) return;  // no ears in the world: heard as a plain sound
    const Transform* ears = listener->GetTransform();
    const glm::vec3 offset = GetTransform()->Position() - ears->Position();
    // The floor keeps the division below defined for a MinDistance of 0, and the max on the next
    // line keeps clamp's bounds in order.
    const float minDistance = std::max(MinDistance, 0.0001f);
    const float distance = std::clamp(glm::length(offset), minDistance, std::max(MaxDistance, minDistance));
    // With blend 0.5, MinDistance 2 and distance 8 the factor is 0.5 + 0.5 * 0.25 = 0.625.
    volume *= 1.0f - blend + blend * (minDistance / distance);
    // The inverse rotation puts the offset into the listener's own axes, where local +z is 0
    // degrees and +x is 90.
    const glm::vec3 local = glm::inverse(ears->Rotation()) * offset;
    // A source straight above or below has no horizontal direction, so it is not panned, though
    // its distance still counts.
    if (local.x != 0.0f || local.z != 0.0f) {
        angle = glm::degrees(std::atan2(local.x, local.z));
        spatial = true;
    }
}

VoiceSettings AudioSource::SettingsFor(float volume) const {
    VoiceSettings settings;
    settings.Volume = volume;
    Mix(settings.Volume, settings.Angle, settings.Spatial);
    settings.Pitch = Pitch;
    settings.Group = OutputAudioMixerGroup;
    return settings;
}

void AudioSource::Play() {
    AudioEngine::Stop(_voice);
    VoiceSettings settings = SettingsFor(Volume);
    // Set here and not in SettingsFor, so one-shots never loop.
    settings.Loop = Loop;
    _voice = AudioEngine::Play(Clip, settings);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    // Finished shots are dropped when the next one starts, which keeps the list from growing with
    // every shot.
    std::erase_if(_oneShots, [](const OneShot& s) { return !AudioEngine::IsPlaying(s.Voice); });
    AudioVoice voice = AudioEngine::Play(clip, SettingsFor(Volume * volumeScale));
    if (!voice.IsNull()) _oneShots.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    AudioEngine::Stop(_voice);
    _voice = {};
    for (const OneShot& shot : _oneShots) AudioEngine::Stop(shot.Voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    if (AudioEngine::IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [](const OneShot& s) { return AudioEngine::IsPlaying(s.Voice); });
}

float AudioSource::Time() const {
    return static_cast<float>(AudioEngine::Position(_voice));
}

void AudioSource::OnEnable() {
    if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::LateUpdate() {
    auto follow = [this](AudioVoice voice, float volume) {
        float angle = 0.0f;
        bool spatial = false;
        Mix(volume, angle, spatial);
        AudioEngine::SetMix(voice, volume, angle, spatial);
    };
    if (AudioEngine::IsPlaying(_voice)) follow(_voice, Volume);
    for (const OneShot& shot : _oneShots) follow(shot.Voice, Volume * shot.Scale);
}

}  // namespace engine
