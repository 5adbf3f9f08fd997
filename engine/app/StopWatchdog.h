#pragma once
/// The last resort behind a stop signal: when a stop request stays pending for `grace` (the main
/// loop never got between two steps to take it: a frame that does not end), writes one log line
/// and ends the process with `exitCode` at once. Nothing else is written, so no half-changed state
/// is saved. Watches from its own thread while alive.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

class StopWatchdog {
public:
    /// The exit code of a process that the watchdog ended.
    static constexpr int kExitCode = 3;

    explicit StopWatchdog(std::chrono::milliseconds grace = std::chrono::seconds(5),
                          int exitCode = kExitCode);
    ~StopWatchdog();
    StopWatchdog(const StopWatchdog&) = delete;
    StopWatchdog& operator=(const StopWatchdog&) = delete;

private:
    void Watch();

    const std::chrono::milliseconds _grace;
    const int _exitCode;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    std::thread _thread;
};

}  // namespace engine
