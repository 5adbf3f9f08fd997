#include "engine/app/StopWatchdog.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include <unistd.h>

#include <optional>
#include <string>

namespace engine {

StopWatchdog::StopWatchdog(std::chrono::milliseconds grace, int exitCode)
    : _grace(grace), _exitCode(exitCode), _thread([this] { Watch(); }) {}

StopWatchdog::~StopWatchdog() {
    {
        std::lock_guard lock(_mutex);
        _done = true;
    }
    _wake.notify_all();
    _thread.join();
}

void StopWatchdog::Watch() {
    using Clock = std::chrono::steady_clock;
    const auto poll = std::min<std::chrono::milliseconds>(std::chrono::milliseconds(50), _grace);
    // Built here: the line is written while the main thread may be anywhere, even inside the log.
    const std::string line = "sandbox: a stop was asked " + std::to_string(_grace.count()) +
                             " ms ago and the frame has not ended; exiting without saving";
    std::optional<Clock::time_point> pendingSince;
    std::unique_lock lock(_mutex);
    while (!_wake.wait_for(lock, poll, [this] { return _done; })) {
        if (!Application::StopRequested()) {
            pendingSince.reset();  // taken by the loop, which is now quitting
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (!pendingSince) pendingSince = now;
        if (now - *pendingSince < _grace) continue;
        Log::WriteFatal(line.c_str());
        ::_exit(_exitCode);
    }
}

}  // namespace engine
