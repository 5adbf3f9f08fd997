#pragma once
/// The `sandbox` program's command line.
#include <optional>
#include <string>

namespace engine {

struct CommandLineOptions {
    bool Headless = false;
    long Frames = -1;  // -1: until the game quits
    std::string Scene;
    std::string ContentDir;
    std::string DataDir;
    float Dt = 1.0f / 60.0f;
    std::string DumpScene;
    bool ValidateContent = false;  // load and check all content, then exit
    std::string Screenshot;        // PNG of the last frame
    std::string InputScript;       // scripted input steps
};

/// The options, or nothing (with the reason in `error`) for an unknown flag, a missing value or a
/// bad number. Empty ContentDir/DataDir mean "use the default".
std::optional<CommandLineOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error);
std::string CommandLineUsage();
/// `$XDG_DATA_HOME/sandbox`, else `$HOME/.local/share/sandbox`, else `./sandbox-data`.
std::string DefaultDataDir();

}  // namespace engine
