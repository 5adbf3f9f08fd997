// The sandbox program: reads the command line, points the engine at the content and user data
// folders, boots the first scene and runs the loop.
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/CrashReport.h"
#include "engine/app/EngineLoop.h"
#include "engine/app/FrameLimiter.h"
#include "engine/app/SceneDump.h"
#include "engine/app/StopWatchdog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/content/Content.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/ContentValidation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/UIPointerFeed.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ads/LocalAdsMediation.h"
#include "game/GameModule.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::atomic<int> g_stopSignals = 0;
static_assert(std::atomic<int>::is_always_lock_free, "the stop signals' handler counts them");

// The first SIGINT or SIGTERM asks the loop for the normal quit, which saves; a second one, while
// that is under way, ends the program at once without saving.
void OnStopSignal(int number) {
    if (g_stopSignals.fetch_add(1) > 0) {
        engine::Log::WriteFatal("sandbox: a second stop signal; exiting at once without saving");
        ::_exit(128 + number);
    }
    engine::Application::RequestStop();
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// A usage error: one line, exit code 2, before anything is written anywhere.
int UsageError(const std::string& why) {
    std::fprintf(stderr, "sandbox: %s\n", why.c_str());
    return 2;
}

void LoadContent(const std::string& dir) {
    engine::RegisterContentTypes();
    game::RegisterGameTypes();
    engine::Content::SetRoot(dir);
    engine::QualitySettings::LoadFromContent();
    game::LoadContentTables();
}

std::string DefaultContentDir() {
#ifdef SANDBOX_SOURCE_DIR
    return std::string(SANDBOX_SOURCE_DIR) + "/content";
#else
    return (std::filesystem::current_path() / "content").string();
#endif
}

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A window where a display exists (or a video driver was named, like SDL's offscreen one); a
// screenshot asks for pixels, so it goes to the offscreen driver when there is no display.
bool WantsWindow(const engine::CommandLineOptions& options) {
    if (options.Headless) return false;
    if (HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") || HasEnv("SDL_VIDEODRIVER")) return true;
    if (!options.Screenshot.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        return true;
    }
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa's GL driver keeps start-up state that it never frees (named in tests/lsan.supp). Closing the
// window unloads the driver, after which the leak check can no longer tell whose that memory was
// and reports it as ours; kept loaded to the end, the driver's own allocations stay recognised.
void KeepGlDriverLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos)
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers)
        ::dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepGlDriverLoaded() {}
#endif

struct Platform {
    std::unique_ptr<engine::SdlWindow> Window;
    std::unique_ptr<engine::IRenderBackend> Backend;
};

Platform MakePlatform(const engine::CommandLineOptions& options) {
    Platform p;
    if (WantsWindow(options)) {
        std::string reason;
        engine::SdlWindow::Options windowOptions;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        windowOptions.Hidden = driver && std::string(driver) == "offscreen";
        p.Window = engine::SdlWindow::Create(windowOptions, &reason);
        if (p.Window) {
            try {
                p.Backend = std::make_unique<engine::GlRenderBackend>(*p.Window);
                KeepGlDriverLoaded();
                engine::Log::Info("sandbox: OpenGL on '{}'", p.Window->RendererName());
            } catch (const std::exception& e) {
                reason = e.what();
                p.Window.reset();
            }
        }
        if (!p.Backend) engine::Log::Warning("sandbox: no window ({}); running headless", reason);
    }
    if (!p.Backend) {
        // No one reads a headless program's frames (the scene dump reads the scene itself).
        auto headless = std::make_unique<engine::HeadlessRenderBackend>();
        headless->SetReadsFrames(false);
        p.Backend = std::move(headless);
    }
    return p;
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
    const std::string contentProblem = engine::CheckContentFolder(options.ContentDir);

    if (options.ValidateContent) {
        // A check of the content alone: no data folder, no loop. Missing content fails the check.
        if (!contentProblem.empty()) {
            std::fprintf(stderr, "sandbox: content has problems: %s\n", contentProblem.c_str());
            return 1;
        }
        LoadContent(options.ContentDir);
        const engine::ContentCheck check = engine::ValidateContent();
        std::fprintf(stderr, "sandbox: content %s: %d files, %d problems, %d failed checks\n",
                     check.Ok() ? "is valid" : "has problems", check.Files, check.Problems,
                     check.FailedChecks);
        engine::Content::ClearCache();  // templates are objects: gone before the program's statics
        return check.Ok() ? 0 : 1;
    }

    // Everything the command line names is checked before the run, so no run ends in an error it
    // could have been told at the start.
    if (!contentProblem.empty()) return UsageError(contentProblem);
    if (!options.DumpScene.empty()) {
        const std::string problem = engine::CheckOutputFile("--dump-scene", options.DumpScene);
        if (!problem.empty()) return UsageError(problem);
    }
    if (!options.Screenshot.empty()) {
        const std::string problem = engine::CheckOutputFile("--screenshot", options.Screenshot);
        if (!problem.empty()) return UsageError(problem);
    }

    InstallStopSignals();
    const engine::StopWatchdog watchdog;
    std::error_code ec;
    std::filesystem::create_directories(options.DataDir, ec);
    if (ec) {
        std::fprintf(stderr, "sandbox: the data folder '%s' cannot be created: %s\n", options.DataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    engine::Log::StartRunFile((std::filesystem::path(options.DataDir) / "sandbox.log").string());
    engine::InstallCrashReport();
    engine::Log::Info("sandbox {}: content '{}', data '{}'", engine::Application::Version(),
                      options.ContentDir, options.DataDir);

    LoadContent(options.ContentDir);
    engine::Content::InstallScenes();
    if (!options.Scene.empty()) {
        const std::string problem =
            engine::CheckSceneListed(options.Scene, engine::SceneManager::BuildScenes());
        if (!problem.empty()) {
            engine::Log::Error("sandbox: {}", problem);
            return 2;
        }
    }

    std::unique_ptr<engine::ScriptedInput> script;
    if (!options.InputScript.empty()) {
        script = engine::ScriptedInput::Load(options.InputScript, &error);
        if (!script) {
            std::fprintf(stderr, "sandbox: %s\n", error.c_str());
            return 2;
        }
    }
    Platform platform = MakePlatform(options);
    if (!options.Screenshot.empty() && platform.Backend->IsHeadless())
        engine::Log::Warning("sandbox: --screenshot needs the OpenGL back end; no picture will be written");

    // A window run plays through the sound device; without one (or when it fails to open, with
    // one warning) sound plays silently and the game goes on.
    engine::AudioEngine::Open(options.Headless ? engine::AudioEngine::Output::Headless
                                               : engine::AudioEngine::Output::Device);
    int64_t framesRun = 0;
    {
        engine::EngineLoop loop;
        // The player's preferences (the whole save) live in the user data folder.
        engine::PlayerPrefs::UseBackend(std::make_unique<engine::SqlitePrefsBackend>(
            (std::filesystem::path(options.DataDir) / "prefs.db").string()));
        game::InstallGame();
        engine::Application::SetContentPath(options.ContentDir);
        engine::Application::SetPersistentDataPath(options.DataDir);
        if (platform.Window)
            engine::Screen::SetResolution(platform.Window->DrawableWidth(), platform.Window->DrawableHeight(),
                                          false);
        if (!options.Screenshot.empty()) platform.Backend->KeepPictures(true);
        engine::SceneRenderer renderer(std::move(platform.Backend), &loop);
        engine::InputDriver input(loop);
        engine::UIPointerFeed pointerFeed;
        if (platform.Window)
            input.Add(std::make_unique<engine::SdlInputBackend>(platform.Window->Handle(),
                                                                platform.Window->DrawableWidth()));
        if (script) input.Add(std::move(script));
        // The ads stand-in draws its placeholders only where someone can answer them.
        engine::LocalAdsMediation::SetWindowed(!renderer.Backend().IsHeadless());
        loop.Boot(options.Scene);
        engine::Log::Info("sandbox: running");

        // A bounded run goes as fast as it can with exact frame times; an open-ended one keeps to
        // the target frame rate and, in a window, runs on real time.
        const bool paced = options.Frames < 0;
        engine::FrameLimiter limiter;
        float dt = options.Dt;
        while ((options.Frames < 0 || framesRun < options.Frames) && !engine::Application::IsQuitting()) {
            loop.RunFrame(dt);
            ++framesRun;
            if (paced) {
                const int fps = engine::Application::TargetFrameRate();
                const double real =
                    limiter.EndFrame(fps > 0 ? fps : static_cast<int>(1.0f / options.Dt + 0.5f));
                // A stall (a dragged window, a breakpoint) is not one huge step.
                if (platform.Window) dt = static_cast<float>(std::clamp(real, 1e-4, 0.1));
            }
        }
        // A stop that came after the last frame is the quit the loop's end makes anyway.
        engine::Application::TakeStopRequest();
        if (!options.Screenshot.empty() && !renderer.Backend().IsHeadless()) {
            engine::PixelImage picture;
            if (renderer.Backend().ReadScreen(picture) && engine::WritePng(options.Screenshot, picture))
                engine::Log::Info("sandbox: frame {} written to '{}'", framesRun, options.Screenshot);
        }
        if (!options.DumpScene.empty()) engine::WriteSceneDump(options.DumpScene);
        engine::Log::Info("sandbox: {} frames run{}", framesRun,
                          g_stopSignals > 0 ? " (stopped by a signal)" : "");
    }
    platform.Window.reset();
    engine::AudioEngine::Close();
    engine::Log::SetFile("");
    return 0;
}
