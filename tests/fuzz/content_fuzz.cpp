// Fuzzes the content loader: each input is one content file, read the way `--validate-content`
// reads the content root (as a configuration asset, else as a scene or a template, with every
// Validate hook) and once more as the scene list. Bad content must never crash the game.
#include "engine/content/Content.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/ContentValidation.h"
#include "engine/core/Log.h"
#include "game/GameModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// A private content root for this process, holding only the fuzzed file.
const fs::path& FuzzRoot() {
    static const fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("sandbox-content-fuzz-" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return root;
}

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void RemoveFuzzRoot() {
    std::error_code ec;
    fs::remove_all(FuzzRoot(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterContentTypes();
    game::RegisterGameTypes();
    // The layer names come from the shipped content, as in the game; the fuzzed file is alone.
    engine::Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    game::LoadContentTables();
    engine::Content::SetRoot(FuzzRoot().string());
    std::atexit(RemoveFuzzRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Content::ClearCache();
    Write(FuzzRoot() / "Fuzz.json", data, size);
    Write(FuzzRoot() / "SceneList.json", data, size);
    engine::ValidateContent();
    engine::Content::ClearCache();  // templates are objects: none outlives its input
    return 0;
}
