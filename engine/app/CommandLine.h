#pragma once
/// The `sandbox` program's command line, and the checks of its values made before a run starts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// The options, or nothing (with the reason in `error`) for an unknown flag, a missing or empty
/// value, a bad number, or options that contradict each other. No option takes an empty value, so
/// an empty ContentDir/DataDir always means "not given: use the default".
std::optional<CommandLineOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error);
std::string CommandLineUsage();
/// `$XDG_DATA_HOME/sandbox`, else `$HOME/.local/share/sandbox`, else `./sandbox-data`.
std::string DefaultDataDir();

/// Empty when `dir` is a folder holding at least one file (in it or below); otherwise the reason.
std::string CheckContentFolder(const std::string& dir);
/// Empty when a file can be written at `path` (the file named by `option`); otherwise the reason.
/// Leaves an existing file as it is and no new one behind.
std::string CheckOutputFile(std::string_view option, const std::string& path);
/// Empty when `scene` is one of the content's listed scenes; otherwise the reason.
std::string CheckSceneListed(const std::string& scene, const std::vector<std::string>& listed);

}  // namespace engine
