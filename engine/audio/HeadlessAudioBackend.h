#pragma once
/// The back end without a device: a channel plays for its clip's length in unscaled frame time
/// (times the pitch), and every start is recorded with its current mix, for tests.
#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace engine {

class HeadlessAudioBackend final : public IAudioBackend {
public:
    static constexpr int kChannels = 32;

    /// One start of a clip; Mix follows the channel while it plays.
    struct Play {
        std::string Clip;  ///< the content path
        int Channel = 0;
        double StartTime = 0.0;  ///< unscaled seconds since the clock was reset
        double Length = 0.0;
        float Pitch = 1.0f;
        bool Loop = false;
        ChannelMix Mix;
        /// Unscaled time it was stopped before its end, or -1.
        double StoppedAt = -1.0;
    };

    std::string_view Name() const override { return "headless"; }
    int ChannelCount() const override { return kChannels; }
    bool Start(int channel, const AudioClipData& clip, bool loop, float pitch,
               const ChannelMix& mix) override;
    void Stop(int channel) override;
    void SetMix(int channel, const ChannelMix& mix) override;
    bool IsPlaying(int channel) const override;
    double Position(int channel) const override;

    /// Every start so far, in order.
    const std::vector<Play>& Plays() const { return _plays; }
    void ClearPlays();

private:
    struct Channel {
        int Play = -1;  ///< index into _plays, -1 when idle
    };
    const Play* Current(int channel) const;
    double Elapsed(const Play& play) const;

    Channel _channels[kChannels];
    std::vector<Play> _plays;
};

}  // namespace engine
