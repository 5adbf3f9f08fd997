#include "engine/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {

std::string CommandLineUsage() {
    return "usage: sandbox [--headless] [--frames N] [--scene NAME] [--content DIR] [--data-dir DIR]\n"
           "               [--dt SECONDS] [--dump-scene FILE] [--validate-content]\n"
           "               [--screenshot PATH] [--input-script FILE]\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --scene NAME       start in this scene instead of the boot scene\n"
           "  --content DIR      the content folder\n"
           "  --data-dir DIR     the user data folder (preferences, logs)\n"
           "  --dt SECONDS       frame time of each frame (default 1/60)\n"
           "  --dump-scene FILE  write every live object and entity with its values as JSON\n"
           "                     when the run ends\n"
           "  --validate-content load every scene, template and asset and run their checks;\n"
           "                     exit non-zero on any problem\n"
           "  --screenshot PATH  write the last frame's picture as a PNG (with --frames N: frame N)\n"
           "  --input-script FILE  feed the input steps of this JSON file at their frames\n";
}

std::optional<CommandLineOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
    CommandLineOptions options;
    auto fail = [&](std::string why) -> std::optional<CommandLineOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        auto value = [&]() -> std::string { return argv[++i]; };
        if (arg == "--headless") {
            options.Headless = true;
        } else if (arg == "--validate-content") {
            options.ValidateContent = true;
        } else if (arg == "--frames" || arg == "--dt" || arg == "--scene" || arg == "--content" ||
                   arg == "--data-dir" || arg == "--dump-scene" || arg == "--screenshot" ||
                   arg == "--input-script") {
            if (!hasValue) return fail("option '" + std::string(arg) + "' needs a value");
            const std::string v = value();
            if (arg == "--frames") {
                char* end = nullptr;
                errno = 0;
                const long frames = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end != '\0' || errno != 0 || frames < 0)
                    return fail("--frames needs a whole number of at least 0, not '" + v + "'");
                options.Frames = frames;
            } else if (arg == "--dt") {
                char* end = nullptr;
                const float dt = std::strtof(v.c_str(), &end);
                if (v.empty() || *end != '\0' || !std::isfinite(dt) || dt <= 0.0f)
                    return fail("--dt needs a positive number of seconds, not '" + v + "'");
                options.Dt = dt;
            } else if (arg == "--scene") {
                options.Scene = v;
            } else if (arg == "--content") {
                options.ContentDir = v;
            } else if (arg == "--data-dir") {
                options.DataDir = v;
            } else if (arg == "--screenshot") {
                options.Screenshot = v;
            } else if (arg == "--input-script") {
                options.InputScript = v;
            } else {
                options.DumpScene = v;
            }
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }
    return options;
}

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/sandbox";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/sandbox";
    return "sandbox-data";
}

}  // namespace engine
