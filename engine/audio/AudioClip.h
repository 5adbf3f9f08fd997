#pragma once
/// Sound files named by content, by path under the content root ("Audio/Click.wav"). Reading a
/// clip field reads the file's header at once (format, rate, length), so a clip that cannot be
/// played is one content error at load time and an empty clip afterwards. The samples are
/// decoded by the device back end when it first plays the clip.
#include "engine/reflect/FieldTraits.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// What a clip's file header says; shared by every clip naming the same file.
struct AudioClipData {
    std::string Path;      ///< as named in content
    std::string FilePath;  ///< on disk
    enum class Format { Wav, Ogg } Kind = Format::Wav;
    int Channels = 0;
    int Frequency = 0;  ///< samples per second
    int64_t Samples = 0;
    double Length() const { return Frequency > 0 ? static_cast<double>(Samples) / Frequency : 0.0; }
};

/// Reads the header of a WAV (PCM or float) or Ogg Vorbis file. Null, with `error` set, when the
/// file is missing or not one of those.
std::shared_ptr<const AudioClipData> ReadAudioClipHeader(const std::string& filePath, std::string* error);

/// A clip by path. Content: "Audio/Click.wav", {"path": "..."} or null.
class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const AudioClipData> data) : _data(std::move(data)) {}

    /// The clip at `path` under the content root (cached by file while any clip holds it). Empty,
    /// with `error` set, when the file cannot be read as a clip.
    static AudioClip Load(std::string_view path, std::string* error = nullptr);

    bool IsEmpty() const { return _data == nullptr; }
    explicit operator bool() const { return _data != nullptr; }
    /// The content path; empty for an empty clip.
    const std::string& Path() const;
    /// Seconds; 0 for an empty clip.
    float Length() const { return _data ? static_cast<float>(_data->Length()) : 0.0f; }
    int Channels() const { return _data ? _data->Channels : 0; }
    int Frequency() const { return _data ? _data->Frequency : 0; }
    int64_t Samples() const { return _data ? _data->Samples : 0; }
    const AudioClipData* Data() const { return _data.get(); }

    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a._data == b._data; }

private:
    std::shared_ptr<const AudioClipData> _data;
};
ENGINE_CUSTOM_LEAF(AudioClip);

/// Registers the JSON codec of AudioClip (called by RegisterContentTypes).
void RegisterAudioClipCodec();

}  // namespace engine
