#pragma once
/// The desktop back end over SDL2_mixer: one mixer channel per engine channel, clips decoded
/// (WAV or Ogg Vorbis) on their first play and kept until the device closes. Pitch is not
/// applied (SDL2_mixer has no resampling per channel): clips play at their own rate.
#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend final : public IAudioBackend {
public:
    static constexpr int kChannels = 32;

    /// Opens the default device; null, with `error` set, when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "SDL2_mixer"; }
    int ChannelCount() const override { return kChannels; }
    bool Start(int channel, const AudioClipData& clip, bool loop, float pitch,
               const ChannelMix& mix) override;
    void Stop(int channel) override;
    void SetMix(int channel, const ChannelMix& mix) override;
    bool IsPlaying(int channel) const override;
    double Position(int channel) const override;

    /// Mixer channels that ended by themselves since the device opened (the dummy driver's check).
    static int FinishedCount();

private:
    SdlAudioBackend() = default;
    Mix_Chunk* Chunk(const AudioClipData& clip);

    struct Channel {
        uint64_t StartTicks = 0;
        double Length = 0.0;
        bool Loop = false;
    };
    Channel _channels[kChannels];
    std::map<std::string, Mix_Chunk*> _chunks;
    std::set<std::string> _failed;
};

}  // namespace engine
