#include "engine/app/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace engine {

FrameLimiter::FrameLimiter()
    : FrameLimiter(
          [] {
              return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}

FrameLimiter::FrameLimiter(Clock clock, Sleep sleep) : _clock(std::move(clock)), _sleep(std::move(sleep)) {}

double FrameLimiter::EndFrame(int targetFps) {
    double now = _clock();
    if (!_slot) _slot = _lastEnd ? *_lastEnd : now;
    if (targetFps > 0) {
        const double length = 1.0 / targetFps;
        const double next = *_slot + length;
        if (now < next) {
            _sleep(next - now);
            _slot = next;
        } else if (now - next < length) {
            // A little late (a coarse sleep): the schedule holds, the next wait is shorter.
            _slot = next;
        } else {
            // A whole frame late: the schedule moves, so no frames rush to catch up.
            _slot = now;
        }
    } else {
        _slot = now;
    }
    now = _clock();
    const double dt = _lastEnd ? now - *_lastEnd : 0.0;
    _lastEnd = now;
    return dt;
}

}  // namespace engine
