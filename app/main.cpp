#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: sandbox [--headless] [--frames N]\n"
                 "  --headless   run without a window\n"
                 "  --frames N   stop after N frames\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames < 0) {
                PrintUsage();
                return 2;
            }
        } else {
            std::fprintf(stderr, "sandbox: unknown option '%s'\n", argv[i]);
            PrintUsage();
            return 2;
        }
    }
    (void)headless;
    const float dt = 1.0f / 60.0f;
    for (long f = 0; frames < 0 || f < frames; ++f) engine::Time::BeginFrame(dt);
    engine::Log::Info("sandbox: {} frames run", engine::Time::FrameCount());
    return 0;
}
