#pragma once
// Sound files for audio tests: WAV files of silence with exact sizes, and Ogg pages carrying
// only what a header reader looks at.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::test {

inline void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? static_cast<char>((value >> (8 * i)) & 0xFF) : 0);
}

struct WavSpec {
    int Rate = 8000;
    int Channels = 1;
    int Bits = 16;
    int64_t Frames = 800;
    int FormatTag = 1;
    /// Bytes the data chunk claims beyond what it holds (a stream cut short).
    uint32_t ExtraClaimed = 0;
    /// A chunk with an odd size before "fmt " (its pad byte must be skipped).
    bool OddChunkFirst = false;
};

inline std::string WavBytes(const WavSpec& spec) {
    const int block = spec.Channels * spec.Bits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(spec.Frames * block);
    std::string body = "WAVE";
    if (spec.OddChunkFirst) {
        body += "LIST";
        PutLe(body, 3, 4);
        body += std::string("abc") + '\0';
    }
    body += "fmt ";
    PutLe(body, 16, 4);
    PutLe(body, spec.FormatTag, 2);
    PutLe(body, spec.Channels, 2);
    PutLe(body, spec.Rate, 4);
    PutLe(body, static_cast<uint64_t>(spec.Rate) * block, 4);
    PutLe(body, block, 2);
    PutLe(body, spec.Bits, 2);
    body += "data";
    PutLe(body, dataBytes + spec.ExtraClaimed, 4);
    body += std::string(dataBytes, '\0');
    std::string file = "RIFF";
    PutLe(file, body.size(), 4);
    return file + body;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void WriteWav(const std::filesystem::path& path, const WavSpec& spec = {}) {
    WriteFile(path, WavBytes(spec));
}

/// One Ogg page holding `payload` as a single packet.
inline std::string OggPage(uint32_t serial, int64_t granule, const std::string& payload) {
    std::string page = "OggS";
    page.push_back(0);  // version
    page.push_back(0);  // type
    PutLe(page, static_cast<uint64_t>(granule), 8);
    PutLe(page, serial, 4);
    PutLe(page, 0, 4);  // sequence
    PutLe(page, 0, 4);  // CRC (not checked by a header reader)
    std::vector<uint8_t> lacing;
    size_t left = payload.size();
    while (left >= 255) {
        lacing.push_back(255);
        left -= 255;
    }
    lacing.push_back(static_cast<uint8_t>(left));
    page.push_back(static_cast<char>(lacing.size()));
    for (uint8_t l : lacing) page.push_back(static_cast<char>(l));
    return page + payload;
}

/// The Vorbis identification packet.
inline std::string VorbisId(int channels, int rate) {
    std::string id;
    id.push_back(1);
    id += "vorbis";
    PutLe(id, 0, 4);  // version
    id.push_back(static_cast<char>(channels));
    PutLe(id, rate, 4);
    PutLe(id, 0, 12);  // bitrates
    id.push_back(static_cast<char>(0xB8));
    id.push_back(1);
    return id;
}

}  // namespace engine::test
