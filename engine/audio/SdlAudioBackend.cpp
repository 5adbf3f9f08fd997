/*
 * Plays clips on SDL2_mixer channels. Open starts the audio subsystem, the device and the channels
 * in that order, and the destructor takes them down in reverse. Decoded chunks are shared by the
 * channels and keyed by file path. The mixer gives no position for a chunk, so Start notes the
 * tick count and length from which Position works it out.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Atomic because the audio thread adds while another may read; relaxed order is enough, as no
// other data depends on the count.
std::atomic<int> g_finished{0};

// Called on SDL's audio thread.
void OnChannelFinished(int) {
    g_finished.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // No object exists yet whose destructor would undo the earlier steps.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    g_finished = 0;
    Mix_ChannelFinished(&OnChannelFinished);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
    // Detached first, so that the halt below is not counted; the halt in turn must precede freeing
    // chunks that channels may still be reading.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::FinishedCount() {
    return g_finished.load(std::memory_order_relaxed);
}

Mix_Chunk* SdlAudioBackend::Chunk(const AudioClipData& clip) {
    if (auto it = _chunks.find(clip.FilePath); it != _chunks.end()) return it->second;
    // A file that failed once is neither decoded nor logged again.
    if (_failed.count(clip.FilePath)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.FilePath.c_str());
    if (!chunk) {
        Log::Warning("Audio: the sound \"{}\" cannot be decoded: {}", clip.Path, Mix_GetError());
        _failed.insert(clip.FilePath);
        return nullptr;
    }
    _chunks.emplace(clip.FilePath, chunk);
    return chunk;
}

bool SdlAudioBackend::Start(int channel, const AudioClipData& clip, bool loop, float, const ChannelMix& mix) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return false;
    // Halting comes before SetMix because a channel that ends loses its position effect; setting
    // the mix before playing makes it hold from the first sample.
    Mix_HaltChannel(channel);
    SetMix(channel, mix);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return false;
    _channels[channel] = {SDL_GetTicks64(), clip.Length(), loop};
    return true;
}

void SdlAudioBackend::Stop(int channel) {
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::SetMix(int channel, const ChannelMix& mix) {
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(mix.Gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Distance is already in the gain; only the direction pans.
    const int angle = static_cast<int>(std::lround(std::fmod(std::fmod(mix.Angle, 360.0f) + 360.0f, 360.0f)));
    // The wrap above turns -90 into 270. Angle 0 at distance 0 removes the position effect, so a
    // reused channel keeps no old panning.
    Mix_SetPosition(channel, mix.Spatial ? static_cast<Sint16>(angle) : 0, 0);
}

bool SdlAudioBackend::IsPlaying(int channel) const {
    return Mix_Playing(channel) != 0;
}

double SdlAudioBackend::Position(int channel) const {
    const Channel& c = _channels[channel];
    if (!IsPlaying(channel) || c.Length <= 0.0) return 0.0;
    const double elapsed = static_cast<double>(SDL_GetTicks64() - c.StartTicks) / 1000.0;
    return c.Loop ? std::fmod(elapsed, c.Length) : std::min(elapsed, c.Length);
}

}  // namespace engine
