// The mixer's parameters and groups, the voice table with its cap, and both back ends.
#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/content/ContentTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

using namespace engine;
using namespace engine::test;
using namespace content_test;

namespace {

// 1/64 is exact in binary, so adding frames brings no rounding error and positions can be compared
// for equality: 8 frames are exactly 0.125 s.
constexpr float kFrame = 1.0f / 64;

// Sets an environment variable for the test's life and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied first, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    const char* _name;
    // Empty means the variable was not set, which differs from set to an empty string: the first
    // is unset again at the end, the second is written back.
    std::optional<std::string> _old;
};

// Gives a test a headless engine, a manual clock and two silent clips in a temporary content
// folder. On the headless back end voices advance with the clock's steps instead of real time, so
// their ends can be checked to the frame.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContentTypes();
        AudioEngine::Open(AudioEngine::Output::Headless);
        WriteWav(content.Root() / "Audio/Quarter.wav", {8000, 1, 16, 2000});  // 0.25 s: 16 frames
        // 8000 samples at 8000 Hz last 1 s, or 64 clock frames.
        WriteWav(content.Root() / "Audio/Loop.wav", {8000, 1, 16, 8000});
        content.Write("Audio/Mixer.json",
                      R"({"$type": "AudioMixer", "ExposedParameters": ["MusicVolume", "SoundsVolume"]})");
        content.Write("Audio/Sounds.json", R"({"$type": "AudioMixerGroup", "Mixer": {"$asset": "Audio/Mixer"},
            "VolumeParameter": "SoundsVolume"})");
        quarter = AudioClip::Load("Audio/Quarter.wav");
        loop = AudioClip::Load("Audio/Loop.wav");
        ASSERT_FALSE(quarter.IsEmpty());
    }
    void TearDown() override { AudioEngine::Close(); }
    // Dereferences without a check: the pointer is null while a real device is open, so only
    // headless tests may call this.
    HeadlessAudioBackend& Headless() { return *AudioEngine::Headless(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) clock.Step(kFrame);
    }

    TempContent content;
    ManualClock clock;
    AudioClip quarter, loop;
};

TEST_F(AudioEngineTest, ExposedParametersAreDecibelsThatSetTheGroupVolume) {
    auto mixer = Content::Load<AudioMixer>("Audio/Mixer");
    auto sounds = Content::Load<AudioMixerGroup>("Audio/Sounds");
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(sounds, nullptr);
    float value = 5.0f;
    EXPECT_TRUE(mixer->GetFloat("SoundsVolume", value));
    EXPECT_EQ(value, 0.0f);  // every parameter starts at 0 dB
    EXPECT_FALSE(mixer->SetFloat("MasterVolume", -10.0f));
    EXPECT_FALSE(mixer->GetFloat("MasterVolume", value));
    EXPECT_EQ(value, 0.0f);

    struct Case {
        float Decibels;
        float Gain;
    };
    // The gain is 10^(dB / 20): -20 gives 0.1 and -6.0206 gives 0.5. At -80 the formula would
    // still give 0.0001, but from there down the group is silent.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-80.0f, 0.0f},
                          Case{-100.0f, 0.0f}}) {
        ASSERT_TRUE(mixer->SetFloat("SoundsVolume", c.Decibels));
        EXPECT_NEAR(sounds->Gain(), c.Gain, 1e-4) << c.Decibels;
    }
    // A group without a parameter, or with one its mixer does not expose, plays at 0 dB.
    AudioMixerGroup loose;
    EXPECT_EQ(loose.Gain(), 1.0f);
    loose.Mixer = mixer;
    loose.VolumeParameter = "MasterVolume";
    EXPECT_EQ(loose.Gain(), 1.0f);
}

TEST_F(AudioEngineTest, AParameterChangeRemixesWhatPlays) {
    auto mixer = Content::Load<AudioMixer>("Audio/Mixer");
    VoiceSettings settings;
    settings.Volume = 0.5f;
    settings.Group = Content::Load<AudioMixerGroup>("Audio/Sounds");
    const AudioVoice voice = AudioEngine::Play(quarter, settings);
    ASSERT_FALSE(voice.IsNull());
    ASSERT_EQ(Headless().Plays().size(), 1u);
    // Voice volume times group gain: 0.5 * 1. The record is fetched again after each change, since
    // a remix updates the mix of a play already listed.
    EXPECT_FLOAT_EQ(Headless().Plays()[0].Mix.Gain, 0.5f);
    mixer->SetFloat("SoundsVolume", -80.0f);
    EXPECT_FLOAT_EQ(Headless().Plays()[0].Mix.Gain, 0.0f);
    // Music stays at -80 dB through the last check, so the 0.5 there shows that it does not reach
    // the sounds group.
    mixer->SetFloat("MusicVolume", -80.0f);  // another group's parameter
    mixer->SetFloat("SoundsVolume", 0.0f);
    EXPECT_FLOAT_EQ(Headless().Plays()[0].Mix.Gain, 0.5f);
}

TEST_F(AudioEngineTest, AVoicePlaysForItsClipLengthInUnscaledTime) {
    const AudioVoice voice = AudioEngine::Play(quarter, {});
    ASSERT_FALSE(voice.IsNull());
    Time::SetTimeScale(0.0f);  // a pause does not hold sound back
    Frames(8);
    EXPECT_TRUE(AudioEngine::IsPlaying(voice));
    EXPECT_DOUBLE_EQ(AudioEngine::Position(voice), 0.125);
    // 15 of the 16 frames have now passed, so the voice must still play; the next step reaches
    // exactly 0.25 s and ends it.
    Frames(7);
    EXPECT_TRUE(AudioEngine::IsPlaying(voice));
    Frames(1);
    EXPECT_FALSE(AudioEngine::IsPlaying(voice));
    EXPECT_EQ(AudioEngine::Position(voice), 0.0);
    EXPECT_EQ(AudioEngine::PlayingCount(), 0);
    Time::SetTimeScale(1.0f);

    VoiceSettings looping;
    looping.Loop = true;
    const AudioVoice music = AudioEngine::Play(loop, looping);
    // 80 frames are 1.25 s; the 1 s clip has wrapped once, which leaves position 0.25.
    Frames(64 + 16);
    EXPECT_TRUE(AudioEngine::IsPlaying(music));
    EXPECT_DOUBLE_EQ(AudioEngine::Position(music), 0.25);
    AudioEngine::Stop(music);
    EXPECT_FALSE(AudioEngine::IsPlaying(music));
    EXPECT_DOUBLE_EQ(Headless().Plays().back().StoppedAt, Time::UnscaledTimeSinceStart());

    EXPECT_TRUE(AudioEngine::Play(AudioClip(), {}).IsNull());  // no clip, nothing played
    EXPECT_EQ(Headless().Plays().size(), 2u);
}

TEST_F(AudioEngineTest, ABurstDropsTheOldestOneShotsAndKeepsTheMusic) {
    VoiceSettings looping;
    looping.Loop = true;
    const AudioVoice music = AudioEngine::Play(loop, looping);
    std::vector<AudioVoice> shots;
    const int channels = HeadlessAudioBackend::kChannels;
    // The clock stands still during the burst, so no shot ends by itself and each one past the
    // limit has to push out an older voice.
    for (int i = 0; i < channels + 5; ++i) {
        shots.push_back(AudioEngine::Play(quarter, {}));
        ASSERT_FALSE(shots.back().IsNull()) << i;
    }
    EXPECT_EQ(AudioEngine::PlayingCount(), channels);
    EXPECT_EQ(AudioEngine::DroppedCount(), 6);  // 1 + 5 over the channels, the music not among them
    EXPECT_TRUE(AudioEngine::IsPlaying(music));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(AudioEngine::IsPlaying(shots[i])) << i;
    for (size_t i = 6; i < shots.size(); ++i) EXPECT_TRUE(AudioEngine::IsPlaying(shots[i])) << i;
    // A dropped voice's handle stays harmless after its channel was reused.
    AudioEngine::Stop(shots[0]);
    // The count would fall by one if the stale handle stopped the voice that now holds the
    // channel.
    EXPECT_EQ(AudioEngine::PlayingCount(), channels);

    // Once they end the channels are free again without dropping anything.
    Frames(16);
    EXPECT_EQ(AudioEngine::PlayingCount(), 1);
    AudioEngine::Play(quarter, {});
    EXPECT_EQ(AudioEngine::DroppedCount(), 6);
}

TEST_F(AudioEngineTest, NoDeviceFallsBackToSilenceWithOneWarning) {
    // Set before Open, because SDL reads the variable when it opens audio.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture capture;
    AudioEngine::Open(AudioEngine::Output::Device);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Level, LogLevel::Warning);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "Audio: no sound device ("));
    ASSERT_NE(AudioEngine::Headless(), nullptr);
    const AudioVoice voice = AudioEngine::Play(quarter, {});
    EXPECT_TRUE(AudioEngine::IsPlaying(voice));
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(AudioEngineTest, TheDummyDeviceDriverPlaysASoundToItsEnd) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioEngine::Open(AudioEngine::Output::Device);
    // Open falls back to headless when the device fails, so a null here is what shows that the
    // device really opened.
    ASSERT_EQ(AudioEngine::Headless(), nullptr) << "the SDL dummy driver did not open";
    EXPECT_EQ(AudioEngine::Backend().Name(), "SDL2_mixer");
    // The counter is static and may already hold finishes from earlier tests, so only the
    // difference counts.
    const int finishedBefore = SdlAudioBackend::FinishedCount();
    const AudioVoice voice = AudioEngine::Play(quarter, {});
    ASSERT_FALSE(voice.IsNull());
    EXPECT_TRUE(AudioEngine::IsPlaying(voice));
    // The device plays in real time, not by the manual clock, so the test waits by the wall clock.
    // The 10 s limit turns a voice that never ends into a failure instead of a hang.
    const auto start = std::chrono::steady_clock::now();
    while (AudioEngine::IsPlaying(voice) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(AudioEngine::IsPlaying(voice));
    EXPECT_EQ(SdlAudioBackend::FinishedCount(), finishedBefore + 1);  // it ended by itself

    // A file that is no sound the device can decode: one warning, nothing plays.
    WriteFile(content.Root() / "Audio/Fake.wav", WavBytes({8000, 1, 16, 100, 2}));
    // A copy of the valid clip's data is pointed at the bad file, so Play gets a clip that is not
    // empty and the failure comes from decoding, not from AudioClip::Load.
    auto fake = std::make_shared<AudioClipData>(*quarter.Data());
    fake->Path = "Audio/Fake.wav";
    fake->FilePath = (content.Root() / "Audio/Fake.wav").string();
    LogCapture capture;
    EXPECT_TRUE(AudioEngine::Play(AudioClip(fake), {}).IsNull());
    // The second try fails as well but adds no line, so the warning is not repeated for the same
    // file.
    EXPECT_TRUE(AudioEngine::Play(AudioClip(fake), {}).IsNull());
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(
        capture.HasContaining(LogLevel::Warning, "Audio: the sound \"Audio/Fake.wav\" cannot be decoded"));
    // Closes while the driver variable is still set. TearDown calls Close again, so Close must
    // accept being called twice.
    AudioEngine::Close();
}

}  // namespace
