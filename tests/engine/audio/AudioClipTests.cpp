// Clip headers (WAV and Ogg Vorbis) and clip fields in content.
#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::test;
using namespace content_test;

namespace {

// The smallest content type with a clip field, used to read and write that field through JSON.
struct ClipHolder {
    AudioClip Clip;
    template <class V>
    void Visit(V& v) {
        v("Clip", Clip);
    }
};

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterContentTypes(); }
    // Writes the bytes to a file and reads its header back, so the tests go through the real file
    // path. The result is null on failure, with the reason in `error`.
    std::shared_ptr<const AudioClipData> Header(const std::string& name, const std::string& bytes,
                                                std::string* error = nullptr) {
        WriteFile(content.Root() / name, bytes);
        return ReadAudioClipHeader((content.Root() / name).string(), error);
    }
    TempContent content;
};

TEST_F(AudioClipTest, WavHeadersGiveFormatAndLength) {
    struct Case {
        // The spec starts with frequency and then channels, while the expected values below name
        // the channels first.
        WavSpec Spec;
        int Channels;
        int Frequency;
        int64_t Samples;
    };
    // Samples count per channel: 44100 at 44100 Hz last one second in stereo too. Where the header
    // claims too much, the length comes from the bytes that are there: 1600 bytes of 16-bit mono
    // are 800 samples.
    const Case cases[] = {
        {{8000, 1, 16, 2000}, 1, 8000, 2000},
        {{44100, 2, 16, 44100}, 2, 44100, 44100},
        {{22050, 1, 8, 11025}, 1, 22050, 11025},
        {{48000, 2, 32, 4800, 3}, 2, 48000, 4800},       // float samples
        {{8000, 1, 16, 800, 1, 0, true}, 1, 8000, 800},  // an odd chunk (with its pad byte) first
        {{8000, 1, 16, 800, 1, 4000}, 1, 8000, 800},     // claims more data than the file holds
        {{8000, 1, 16, 0}, 1, 8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Samples);
        std::string error;
        auto clip = Header("c.wav", WavBytes(c.Spec), &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Kind, AudioClipData::Format::Wav);
        EXPECT_EQ(clip->Channels, c.Channels);
        EXPECT_EQ(clip->Frequency, c.Frequency);
        EXPECT_EQ(clip->Samples, c.Samples);
        // 11025 samples at 22050 Hz are 0.5 s, and a clip with no samples has length 0.
        EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.Samples) / c.Frequency);
    }
}

TEST_F(AudioClipTest, OggLengthIsTheLastGranuleOfTheFirstStream) {
    // The first page carries the stream's serial number, 7, and the Vorbis header with channels
    // and frequency.
    std::string file = OggPage(7, 0, VorbisId(2, 44100));
    // Its granule of -1 is no position and must not be taken for the length.
    file += OggPage(7, -1, std::string(300, 'x'));  // a page where no packet ends
    // A larger granule than the clip's own: counting it would give about 22.7 s.
    file += OggPage(9, 999999, "another stream");   // not the clip's stream
    // The last page of stream 7: 66150 / 44100 = 1.5 s.
    file += OggPage(7, 66150, std::string(40, 'y'));
    std::string error;
    auto clip = Header("music.ogg", file, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Kind, AudioClipData::Format::Ogg);
    EXPECT_EQ(clip->Channels, 2);
    EXPECT_EQ(clip->Frequency, 44100);
    EXPECT_EQ(clip->Samples, 66150);
    EXPECT_DOUBLE_EQ(clip->Length(), 1.5);
}

TEST_F(AudioClipTest, FilesThatAreNoClipSayWhy) {
    WavSpec adpcm;
    adpcm.FormatTag = 2;
    // The name of the first chunk stands at byte 12, after "RIFF", a four-byte size and "WAVE".
    // Renamed, it is passed over as unknown, and the data chunk comes with no format read yet.
    std::string dataFirst = WavBytes({});
    dataFirst.replace(12, 4, "junk");  // the "fmt " chunk is no longer one
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Error;
    };
    const Case cases[] = {
        {"empty.wav", "", "is empty"},
        {"text.wav", "hello there", "is neither a WAVE nor an Ogg file"},
        {"avi.wav", "RIFF\x04\0\0\0AVI ", "is not a WAVE file"},
        {"adpcm.wav", WavBytes(adpcm), "is a WAVE file of format 2, not PCM or float"},
        {"nofmt.wav", dataFirst, "has its \"data\" chunk before its \"fmt \" chunk"},
        {"opus.ogg", OggPage(1, 0, "OpusHead" + std::string(11, '\0')),
         "is an Ogg file without a Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string error;
        EXPECT_EQ(Header(c.Name, c.Bytes, &error), nullptr);
        EXPECT_EQ(error, c.Error);
    }
    std::string error;
    EXPECT_EQ(ReadAudioClipHeader((content.Root() / "missing.wav").string(), &error), nullptr);
    // The reasons are phrases without a subject, so a caller can put the file's name before them,
    // as the field errors do with "which cannot be opened".
    EXPECT_EQ(error, "cannot be opened");
}

TEST_F(AudioClipTest, ClipFieldsReadPathsAndShareOneHeaderPerFile) {
    WriteWav(content.Root() / "Audio/Click.wav", {8000, 1, 16, 400});
    // A clip may be given as a plain path or as an object with a path; both must give the same
    // clip.
    for (const char* json : {R"("Audio/Click.wav")", R"({"path": "Audio/Click.wav"})"}) {
        SCOPED_TRACE(json);
        ClipHolder holder;
        LogCapture capture;
        ASSERT_TRUE(ReadJson(std::string(R"({"Clip": )") + json + "}", holder, "S.json"));
        EXPECT_TRUE(capture.Lines().empty());
        ASSERT_FALSE(holder.Clip.IsEmpty());
        EXPECT_EQ(holder.Clip.Path(), "Audio/Click.wav");
        // 400 samples at 8000 Hz.
        EXPECT_FLOAT_EQ(holder.Clip.Length(), 0.05f);
        EXPECT_EQ(holder.Clip, AudioClip::Load("Audio/Click.wav"));  // one header for both
        // Whichever form was read, the plain path is written.
        EXPECT_EQ(WriteJson(holder), R"({"Clip":"Audio/Click.wav"})");
    }
    // Null and an empty path both mean no clip. Neither is an error, and both are written back as
    // null.
    for (const char* json : {"null", R"("")"}) {
        ClipHolder holder;
        LogCapture capture;
        ASSERT_TRUE(ReadJson(std::string(R"({"Clip": )") + json + "}", holder, "S.json"));
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_TRUE(holder.Clip.IsEmpty());
        EXPECT_EQ(holder.Clip.Length(), 0.0f);
        EXPECT_EQ(WriteJson(holder), R"({"Clip":null})");
    }
}

TEST_F(AudioClipTest, BadClipFieldsAreOneErrorAndAnEmptyClip) {
    content.Write("Audio/Notes.txt", "not a sound");
    struct Case {
        const char* Json;
        const char* Error;
    };
    // A value of the wrong type, a file that is not there, and a file that is there but is no
    // sound.
    const Case cases[] = {
        {"12", R"(S.json: field "Clip" expects a sound path, {"path": ...} or null)"},
        {R"("Audio/Gone.wav")",
         R"(S.json: field "Clip" names the sound "Audio/Gone.wav", which cannot be opened)"},
        {R"("Audio/Notes.txt")",
         R"(S.json: field "Clip" names the sound "Audio/Notes.txt", which is neither a WAVE nor an Ogg file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        ClipHolder holder;
        holder.Clip = AudioClip::Load("nothing");  // empty either way; the read must leave it empty
        LogCapture capture;
        // The read as a whole still succeeds: a bad clip costs its own field and one logged error,
        // not the object around it.
        ASSERT_TRUE(ReadJson(std::string(R"({"Clip": )") + c.Json + "}", holder, "S.json"));
        // Exactly one line, so the reason from the header is part of the field's error and is not
        // logged a second time.
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.Error)) << capture.Lines()[0].Text;
        EXPECT_TRUE(holder.Clip.IsEmpty());
    }
}

}  // namespace
