/*
 * Turns the arguments into a CommandLineOptions and tests values against the file system and the
 * scene list. Parsing stops at the first bad argument and touches no files; the Check functions
 * are separate and answer with an empty text for success or a reason naming the value. Refusing
 * empty values while parsing lets an empty folder option mean that it was not given, and
 * DefaultDataDir works out a user data folder from the environment.
 */
#include "engine/app/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Both bounds are themselves allowed; the usage and error texts repeat them, so change them
// together.
constexpr double kMinDt = 0.001;
constexpr double kMaxDt = 1.0;

// Digits with at most one decimal point: what a player types, and the same in every locale.
bool IsPlainDecimal(std::string_view text) {
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    // A lone "." has no digit and fails. Signs, exponents, "inf" and "nan" were already turned
    // away in the loop, although from_chars would read some of them.
    return digits > 0 && points <= 1;
}

std::optional<double> ParseDt(const std::string& text) {
    if (!IsPlainDecimal(text)) return std::nullopt;
    double seconds = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // A number out of range for a double is reported in ec, and the end check refuses text that
    // was not read in full.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // 0.015625 passes; 0.0005 and 2 parse well but fall outside the range.
    if (seconds < kMinDt || seconds > kMaxDt) return std::nullopt;
    return seconds;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

std::string CommandLineUsage() {
    return "usage: sandbox [--headless] [--frames N] [--scene NAME] [--content DIR] [--data-dir DIR]\n"
           "               [--dt SECONDS] [--dump-scene FILE] [--validate-content]\n"
           "               [--screenshot PATH] [--input-script FILE]\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --scene NAME       start in this scene (one of the content's scene list) instead of\n"
           "                     the boot scene\n"
           "  --content DIR      the content folder\n"
           "  --data-dir DIR     the user data folder (preferences, logs)\n"
           "  --dt SECONDS       frame time of each frame, a plain decimal from 0.001 to 1\n"
           "                     (default 1/60)\n"
           "  --dump-scene FILE  write every live object and entity with its values as JSON\n"
           "                     when the run ends\n"
           "  --validate-content load every scene, template and asset and run their checks;\n"
           "                     exit non-zero on any problem\n"
           "  --screenshot PATH  write the last frame's picture as a PNG (with --frames N: frame N)\n"
           "  --input-script FILE  feed the input steps of this JSON file at their frames\n";
}

std::optional<CommandLineOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
    CommandLineOptions options;
    // The reason is stored only when the caller gave a place for it, so error may be null.
    auto fail = [&](std::string why) -> std::optional<CommandLineOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Moves i on to the value so that the loop skips it; hasValue must be checked first. The
        // next argument is taken whatever it looks like, so "--scene --headless" asks for a scene
        // named "--headless".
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
            // An empty folder would read as "the default", which for --data-dir is the player's own.
            if (v.empty()) return fail("option '" + std::string(arg) + "' needs a value, not an empty text");
            if (arg == "--frames") {
                char* end = nullptr;
                errno = 0;
                const long frames = std::strtol(v.c_str(), &end, 10);
                // "12x" leaves end at the x, a number too large for long sets errno, and "-1" is
                // below 0, so the default of -1 (no limit) cannot be typed. errno is cleared
                // beforehand because strtol does not reset it on success.
                if (*end != '\0' || errno != 0 || frames < 0)
                    return fail("--frames needs a whole number of at least 0, not " + Quoted(v));
                options.Frames = frames;
            } else if (arg == "--dt") {
                const std::optional<double> dt = ParseDt(v);
                if (!dt)
                    return fail(
                        "--dt needs seconds as a plain decimal from 0.001 to 1 (like 0.015625), not " +
                        Quoted(v));
                options.Dt = static_cast<float>(*dt);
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
                // Just --dump-scene is left here; an option added to the list above needs its own
                // branch, or its value lands in DumpScene.
                options.DumpScene = v;
            }
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }
    // Checked after the loop so the order of the two options does not matter; the default of -1
    // frames passes.
    if (options.Frames == 0 && !options.Screenshot.empty())
        return fail("--screenshot needs at least one frame, and --frames 0 runs none");
    return options;
}

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset; otherwise the result would be "/sandbox"
    // at the root.
    if (xdg && *xdg) return std::string(xdg) + "/sandbox";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/sandbox";
    return "sandbox-data";
}

std::string CheckContentFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status)) return "the content folder " + Quoted(dir) + " does not exist";
    if (!fs::is_directory(status)) return "the content folder " + Quoted(dir) + " is not a folder";
    // The first regular file at any depth ends the search, so a tree of empty folders counts as
    // holding none. A failed step ends the loop through ec, which is tested before the "holds no
    // files" answer so that an unreadable folder is not called empty.
    fs::recursive_directory_iterator it(dir, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) return "";
    if (ec) return "the content folder " + Quoted(dir) + " cannot be read: " + ec.message();
    return "the content folder " + Quoted(dir) + " holds no files";
}

std::string CheckOutputFile(std::string_view option, const std::string& path) {
    namespace fs = std::filesystem;
    const std::string what = std::string(option) + " " + Quoted(path);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return what + " is a folder, not a file";
    if (fs::exists(status)) {
        // Opened for appending, which changes nothing; non-blocking so a pipe without reader fails.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return what + " cannot be written: " + std::strerror(errno);
        ::close(fd);
        return "";
    }
    fs::path folder = fs::path(path).parent_path();
    // A bare "shot.png" has no parent path, so the current folder is tested.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec))
        return what + " cannot be written: the folder " + Quoted(folder.string()) + " does not exist";
    // Only a real try tells (permissions, a read-only disk); the trial file goes at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // O_EXCL makes the open fail if something has appeared at the path since the check, so the
    // unlink below is reached only for a file created here.
    if (fd < 0) return what + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    ::unlink(path.c_str());
    return "";
}

std::string CheckSceneListed(const std::string& scene, const std::vector<std::string>& listed) {
    for (const std::string& name : listed)
        if (name == scene) return "";
    std::string names;
    // Joins the names as "Boot, Room", with no comma before the first.
    for (const std::string& name : listed) names += (names.empty() ? "" : ", ") + name;
    return "--scene " + Quoted(scene) + " is not in the content's scene list (" +
           (names.empty() ? std::string("which is empty") : names) + ")";
}

}  // namespace engine
