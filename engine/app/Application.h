#pragma once
/// Application services the game asks of the engine: start-up hooks, frame rate, version, quit,
/// focus and pause, the user data and content folders, and the screen (a settable virtual screen
/// while headless).
#include <atomic>
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    /// Runs before the first scene loads, in registration order; objects made there are kept.
    static void AddStartupHook(std::function<void()> hook);
    static void RunStartupHooks();

    /// -1 means "as fast as the back end goes".
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    static std::string Version();
    /// Inside the content editor; never in the shipped program (tests switch it).
    static bool IsEditor() { return _isEditor; }
    static void SetEditor(bool isEditor) { _isEditor = isEditor; }

    /// Asks the loop to end after this frame; OnApplicationQuit then reaches every live component.
    static void Quit() { _quitRequested = true; }
    static bool IsQuitting() { return _quitRequested; }

    /// Asks the running loop to quit at the next step of this frame (a stop signal); safe to call
    /// from a signal handler or another thread. The loop takes the request when it turns it into a
    /// quit, so a stop that is still pending means the loop has not got there yet.
    static void RequestStop() noexcept { _stopRequested.store(true); }
    static bool StopRequested() noexcept { return _stopRequested.load(); }
    /// True (once) when a stop was pending; the loop calls it between its steps.
    static bool TakeStopRequest() noexcept { return _stopRequested.exchange(false); }

    static bool IsFocused() { return _focused; }
    static bool IsPaused() { return _paused; }
    /// Back ends (and tests) report focus and pause changes; every live component hears them.
    static void SimulateFocus(bool hasFocus);
    static void SimulatePause(bool paused);

    /// The user data folder (preferences, logs, service records).
    static const std::string& PersistentDataPath() { return _dataPath; }
    static void SetPersistentDataPath(std::string path) { _dataPath = std::move(path); }
    /// The content folder (scenes, templates, assets).
    static const std::string& ContentPath() { return _contentPath; }
    static void SetContentPath(std::string path) { _contentPath = std::move(path); }

    /// Back to the state of a new process (hooks, flags, paths, screen).
    static void Reset();

private:
    static inline int _targetFrameRate = -1;
    static inline bool _quitRequested = false;
    static inline std::atomic<bool> _stopRequested = false;
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the stop request");
    static inline bool _focused = true;
    static inline bool _paused = false;
    static inline bool _isEditor = false;
    static inline std::string _dataPath;
    static inline std::string _contentPath;
};

class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static bool FullScreen() { return _fullScreen; }
    /// Non-positive sizes are refused with an error line.
    static void SetResolution(int width, int height, bool fullScreen);
    static void Reset();

private:
    static inline int _width = 1920;
    static inline int _height = 1080;
    static inline bool _fullScreen = false;
};

}  // namespace engine
