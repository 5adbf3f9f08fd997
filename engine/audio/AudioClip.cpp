// Clip headers (WAV chunks, Ogg pages) and the clip field codec.
#include "engine/audio/AudioClip.h"

#include "engine/content/Content.h"
#include "engine/content/ContentPath.h"
#include "engine/reflect/CustomLeaf.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Builds the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters. Each byte is widened before the shift, which keeps the top one out of a signed int's
// sign bit. Bytes 44 AC 00 00 (hex) give 0xAC44, or 44100.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint64_t Le64(const unsigned char* p) {
    return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}

// Always returns false, so a parser can set the message and leave in one statement; a null `error`
// drops the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Walks the chunks after the 12-byte RIFF header until it meets "data", skipping the ones it does
// not know. The caller has already matched "RIFF", so only the "WAVE" part is checked here.
bool ReadWav(std::ifstream& in, int64_t fileSize, AudioClipData& clip, std::string* error) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Fail(error, "is not a WAVE file");
    bool haveFormat = false;
    int blockAlign = 0;
    int64_t offset = 12;
    while (offset + 8 <= fileSize) {
        unsigned char head[8];
        // Seeking to an absolute offset each round means it does not matter how much of the
        // previous chunk was read.
        in.seekg(offset);
        if (!in.read(reinterpret_cast<char*>(head), 8)) break;
        // Held in 64 bits so that adding a 32-bit chunk size to the offset cannot overflow.
        const int64_t size = Le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return Fail(error, "has a short \"fmt \" chunk");
            const uint16_t tag = Le16(fmt);
            if (tag != 1 && tag != 3 && tag != 0xFFFE)
                return Fail(error, "is a WAVE file of format " + std::to_string(tag) + ", not PCM or float");
            clip.Channels = Le16(fmt + 2);
            clip.Frequency = static_cast<int>(Le32(fmt + 4));
            // Bytes of one sample across all channels: 4 for 16-bit stereo.
            blockAlign = Le16(fmt + 12);
            // A zero block size must be refused here because the sample count is divided by it
            // later.
            if (clip.Channels <= 0 || clip.Frequency <= 0 || blockAlign <= 0)
                return Fail(error, "has a \"fmt \" chunk with no channels, rate or block size");
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, "has its \"data\" chunk before its \"fmt \" chunk");
            // Streamed files may announce more data than they hold.
            const int64_t bytes = std::min(size, fileSize - offset - 8);
            // Counts samples per channel: 176400 bytes with blocks of 4 give 44100, one second at
            // 44100 Hz.
            clip.Samples = bytes / blockAlign;
            return true;
        }
        // Chunks are padded to an even length that the size field leaves out: a size of 5 moves on
        // by 8 + 5 + 1 = 14 bytes.
        offset += 8 + size + (size & 1);
    }
    return Fail(error, haveFormat ? "has no \"data\" chunk" : "has no \"fmt \" chunk");
}

// Hops from page header to page header without decoding audio. Format comes from the first page;
// length comes from the last granule position of the same stream, which in Vorbis counts samples
// per channel.
bool ReadOgg(std::ifstream& in, AudioClipData& clip, std::string* error) {
    // Pages: "OggS", version, type, granule (8), serial (4), sequence, CRC, segment count, table.
    bool first = true;
    uint32_t serial = 0;
    int64_t lastGranule = -1;
    int64_t offset = 0;
    while (true) {
        unsigned char head[27];
        in.seekg(offset);
        // A file cut off inside a page header ends the walk, and the length found so far is kept.
        if (!in.read(reinterpret_cast<char*>(head), 27)) break;
        if (std::memcmp(head, "OggS", 4) != 0) {
            if (first) return Fail(error, "is not an Ogg file");
            break;  // trailing bytes after the last page
        }
        std::array<unsigned char, 255> table{};
        // One byte, so at most 255 segments, which the table always holds.
        const int segments = head[26];
        if (!in.read(reinterpret_cast<char*>(table.data()), segments)) break;
        int64_t payload = 0;
        // The payload size is the sum of the segment lengths: 255, 255 and 40 make 550 bytes.
        for (int i = 0; i < segments; ++i) payload += table[i];
        if (first) {
            serial = Le32(head + 14);
            unsigned char id[16];
            // The read continues right behind the segment table, where the identification header
            // starts: type byte 1, "vorbis", a 4-byte version, then channels at 11 and rate at 12.
            if (payload < 16 || !in.read(reinterpret_cast<char*>(id), 16) || id[0] != 1 ||
                std::memcmp(id + 1, "vorbis", 6) != 0)
                return Fail(error, "is an Ogg file without a Vorbis stream");
            clip.Channels = id[11];
            clip.Frequency = static_cast<int>(Le32(id + 12));
            if (clip.Channels <= 0 || clip.Frequency <= 0)
                return Fail(error, "has a Vorbis header with no channels or rate");
            first = false;
        }
        const int64_t granule = static_cast<int64_t>(Le64(head + 6));
        // Pages of other streams are skipped by serial, and a granule of -1 marks a page on which
        // no packet ends; neither may replace the last good position.
        if (Le32(head + 14) == serial && granule >= 0) lastGranule = granule;
        offset += 27 + segments + payload;
    }
    if (first) return Fail(error, "is empty");
    clip.Samples = std::max<int64_t>(lastGranule, 0);
    return true;
}

// Holds weak references, so the cache keeps no clip alive. An expired entry stays in the map until
// the next successful load of that file overwrites it.
struct ClipCache {
    std::mutex Lock;
    std::map<std::string, std::weak_ptr<const AudioClipData>> ByFile;
};
ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const AudioClipData> ReadAudioClipHeader(const std::string& filePath, std::string* error) {
    // A pipe or a device would block the read (or never end).
    std::string problem;
    if (!IsRegularFile(filePath, problem)) {
        Fail(error, problem == "does not exist" ? "cannot be opened" : problem);
        return nullptr;
    }
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        Fail(error, "cannot be opened");
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const int64_t size = static_cast<int64_t>(in.tellg());
    in.seekg(0);
    // Four bytes are needed to tell the formats apart, so a shorter file is reported as empty too.
    char magic[4] = {};
    if (!in.read(magic, 4)) {
        Fail(error, "is empty");
        return nullptr;
    }
    // ReadWav reads its header from the current position, so the stream must be back at the start.
    in.seekg(0);
    auto clip = std::make_shared<AudioClipData>();
    clip->FilePath = filePath;
    bool ok = false;
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        clip->Kind = AudioClipData::Format::Wav;
        ok = ReadWav(in, size, *clip, error);
    } else if (std::memcmp(magic, "OggS", 4) == 0) {
        clip->Kind = AudioClipData::Format::Ogg;
        ok = ReadOgg(in, *clip, error);
    } else {
        Fail(error, "is neither a WAVE nor an Ogg file");
    }
    // A failed parse may have filled part of the clip; dropping it keeps half-read headers from
    // callers.
    if (!ok) return nullptr;
    return clip;
}

AudioClip AudioClip::Load(std::string_view path, std::string* error) {
    std::string filePath, problem;
    switch (ResolveContentFile(path, filePath, problem)) {
        case ContentFileStatus::Ok:
            break;
        // Only this case needs a message set here; a refused path keeps the one ResolveContentFile
        // gave.
        case ContentFileStatus::Missing:
            problem = "cannot be opened";
            [[fallthrough]];
        case ContentFileStatus::Refused:
            if (error) *error = "names the sound \"" + std::string(path) + "\", which " + problem;
            return {};
    }
    ClipCache& cache = Cache();
    // Held across the file read as well, so two threads asking for the same file end up sharing
    // one data object.
    std::lock_guard lock(cache.Lock);
    // The key is the resolved file, so different content paths to one file share the data, along
    // with the Path of whichever loaded it first.
    if (auto it = cache.ByFile.find(filePath); it != cache.ByFile.end())
        if (auto data = it->second.lock()) return AudioClip(std::move(data));
    auto header = ReadAudioClipHeader(filePath, &problem);
    if (!header) {
        if (error) *error = "names the sound \"" + std::string(path) + "\", which " + problem;
        return {};
    }
    // The header comes back const, so a copy is made to add the content path before it is shared.
    auto data = std::make_shared<AudioClipData>(*header);
    data->Path = std::string(path);
    cache.ByFile[filePath] = data;
    return AudioClip(std::move(data));
}

const std::string& AudioClip::Path() const {
    // The function returns a reference, so the empty case needs a string that outlives the call.
    static const std::string empty;
    return _data ? _data->Path : empty;
}

void RegisterAudioClipCodec() {
    RegisterCustomLeafCodec<AudioClip>(
        "AudioClip",
        [](const json& j, AudioClip& clip, CustomLeafReader& reader) {
            // Cleared first, so each early return below leaves an empty clip rather than the
            // previous value.
            clip = {};
            if (j.is_null()) return;
            const json* path = j.is_string() ? &j : nullptr;
            if (j.is_object())
                if (auto p = j.find("path"); p != j.end() && p->is_string()) path = &*p;
            if (path && path->get_ref<const std::string&>().empty()) return;  // "" reads as no clip
            // Reached for numbers, arrays and objects without a string "path".
            if (!path) {
                reader.Error("expects a sound path, {\"path\": ...} or null");
                return;
            }
            std::string problem;
            clip = AudioClip::Load(path->get<std::string>(), &problem);
            if (clip.IsEmpty()) reader.Error(problem);
        },
        [](const AudioClip& clip, ojson& out, const WriteOptions&) {
            out = clip.IsEmpty() ? ojson(nullptr) : ojson(clip.Path());
        });
}

}  // namespace engine
