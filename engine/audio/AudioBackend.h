#pragma once
/// What the audio engine asks of a back end: a fixed number of channels, each playing one clip at
/// a time. The engine picks the channel, the gain (source volume times group volume times distance)
/// and the direction; the back end only plays.
#include "engine/audio/AudioClip.h"

#include <string_view>

namespace engine {

/// How loud and from where a channel plays.
struct ChannelMix {
    float Gain = 1.0f;   ///< linear, 0..1
    float Angle = 0.0f;  ///< degrees from the listener's forward, clockwise (90: right)
    bool Spatial = false;
    friend bool operator==(const ChannelMix&, const ChannelMix&) = default;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual std::string_view Name() const = 0;
    /// Channels it plays at once; channel numbers are 0..ChannelCount()-1.
    virtual int ChannelCount() const = 0;
    /// Starts the clip on a free channel (stopping whatever played there). False when the clip
    /// cannot be played; the back end then logs once per clip.
    virtual bool Start(int channel, const AudioClipData& clip, bool loop, float pitch,
                       const ChannelMix& mix) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetMix(int channel, const ChannelMix& mix) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    /// Seconds into the clip of what the channel plays.
    virtual double Position(int channel) const = 0;
};

}  // namespace engine
