// The sandbox program: reads the command line, points the engine at the content and user data
// folders, boots the first scene and runs the loop.
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/EngineLoop.h"
#include "engine/app/SceneDump.h"
#include "engine/content/Content.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/ContentValidation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/GameModule.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

std::string DefaultContentDir() {
#ifdef SANDBOX_SOURCE_DIR
    return std::string(SANDBOX_SOURCE_DIR) + "/content";
#else
    return (std::filesystem::current_path() / "content").string();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<engine::CommandLineOptions> parsed = engine::ParseCommandLine(argc, argv, &error);
    if (!parsed) {
        std::fprintf(stderr, "sandbox: %s\n%s", error.c_str(), engine::CommandLineUsage().c_str());
        return 2;
    }
    engine::CommandLineOptions options = *parsed;
    if (options.ContentDir.empty()) options.ContentDir = DefaultContentDir();
    if (options.DataDir.empty()) options.DataDir = engine::DefaultDataDir();

    engine::RegisterContentTypes();
    game::RegisterGameTypes();
    engine::Content::SetRoot(options.ContentDir);
    game::LoadContentTables();
    if (options.ValidateContent) {
        // A check of the content alone: no data folder, no loop.
        const engine::ContentCheck check = engine::ValidateContent();
        std::fprintf(stderr, "sandbox: content %s: %d files, %d problems, %d failed checks\n",
                     check.Ok() ? "is valid" : "has problems", check.Files, check.Problems, check.FailedChecks);
        engine::Content::ClearCache();  // templates are objects: gone before the program's statics
        return check.Ok() ? 0 : 1;
    }

    std::error_code ec;
    std::filesystem::create_directories(options.DataDir, ec);
    if (ec) {
        std::fprintf(stderr, "sandbox: the data folder '%s' cannot be created: %s\n", options.DataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    engine::Log::SetFile((std::filesystem::path(options.DataDir) / "sandbox.log").string());
    engine::Log::Info("sandbox {}: content '{}', data '{}'", engine::Application::Version(),
                      options.ContentDir, options.DataDir);
    if (!options.Headless) engine::Log::Warning("sandbox: no window back end yet; running headless");

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    int64_t framesRun = 0;
    {
        engine::EngineLoop loop;
        // The player's preferences (the whole save) live in the user data folder.
        engine::PlayerPrefs::UseBackend(std::make_unique<engine::SqlitePrefsBackend>(
            (std::filesystem::path(options.DataDir) / "prefs.db").string()));
        game::InstallGame();
        engine::Application::SetContentPath(options.ContentDir);
        engine::Application::SetPersistentDataPath(options.DataDir);
        engine::Content::InstallScenes();
        loop.Boot(options.Scene);

        // A bounded run goes as fast as it can; an open-ended one keeps to real time.
        const bool paced = options.Frames < 0;
        auto next = std::chrono::steady_clock::now();
        while ((options.Frames < 0 || framesRun < options.Frames) && !engine::Application::IsQuitting()) {
            if (g_stopRequested) engine::Application::Quit();
            loop.RunFrame(options.Dt);
            ++framesRun;
            if (paced) {
                const int fps = engine::Application::TargetFrameRate();
                const double seconds = fps > 0 ? 1.0 / fps : options.Dt;
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(seconds));
                std::this_thread::sleep_until(next);
            }
        }
        if (!options.DumpScene.empty()) engine::WriteSceneDump(options.DumpScene);
        engine::Log::Info("sandbox: {} frames run", framesRun);
    }
    engine::Log::SetFile("");
    return 0;
}
