/*
 * Simulates playback by arithmetic on the unscaled clock. Start appends a record and points the
 * channel at it, and the queries work from that record's start time, length and pitch, so no
 * update step is needed. Channels hold an index instead of a pointer because the growing vector
 * may move its records.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include "engine/core/Time.h"

#include <cmath>

namespace engine {

bool HeadlessAudioBackend::Start(int channel, const AudioClipData& clip, bool loop, float pitch,
                                 const ChannelMix& mix) {
    _plays.push_back(
        {clip.Path, channel, Time::UnscaledTimeSinceStart(), clip.Length(), pitch, loop, mix, -1.0});
    _channels[channel].Play = static_cast<int>(_plays.size()) - 1;
    return true;
}

void HeadlessAudioBackend::Stop(int channel) {
    // A play that already ran out keeps -1 as its stop time.
    if (const Play* play = Current(channel); play && IsPlaying(channel))
        _plays[_channels[channel].Play].StoppedAt = Time::UnscaledTimeSinceStart();
    _channels[channel].Play = -1;
}

void HeadlessAudioBackend::SetMix(int channel, const ChannelMix& mix) {
    if (Current(channel)) _plays[_channels[channel].Play].Mix = mix;
}

const HeadlessAudioBackend::Play* HeadlessAudioBackend::Current(int channel) const {
    const int index = _channels[channel].Play;
    return index >= 0 ? &_plays[index] : nullptr;
}

double HeadlessAudioBackend::Elapsed(const Play& play) const {
    // Seconds of clip, not of clock: 2 s at pitch 1.5 gives 3.
    return (Time::UnscaledTimeSinceStart() - play.StartTime) * play.Pitch;
}

bool HeadlessAudioBackend::IsPlaying(int channel) const {
    const Play* play = Current(channel);
    return play && (play->Loop ? play->Length > 0.0 : Elapsed(*play) < play->Length);
}

double HeadlessAudioBackend::Position(int channel) const {
    const Play* play = Current(channel);
    if (!play || play->Length <= 0.0) return 0.0;
    const double elapsed = Elapsed(*play);
    return play->Loop ? std::fmod(elapsed, play->Length) : std::min(elapsed, play->Length);
}

void HeadlessAudioBackend::ClearPlays() {
    _plays.clear();
    // Old indices would point past the emptied vector.
    for (Channel& channel : _channels) channel.Play = -1;
}

}  // namespace engine
