#pragma once
/// Keeps the loop to the target frame rate: each call waits until one frame length after the
/// previous frame's slot and returns the real time the frame took. A frame that ran late moves the
/// schedule instead of making the next frames rush to catch up.
#include <functional>
#include <optional>

namespace engine {

class FrameLimiter {
public:
    using Clock = std::function<double()>;      ///< seconds, steady
    using Sleep = std::function<void(double)>;  ///< waits that many seconds

    /// The steady clock and a real sleep.
    FrameLimiter();
    FrameLimiter(Clock clock, Sleep sleep);

    /// Waits out the rest of the frame at `targetFps` (no wait for 0 or less) and returns the seconds
    /// since the previous call returned (0 on the first call).
    double EndFrame(int targetFps);

private:
    Clock _clock;
    Sleep _sleep;
    std::optional<double> _slot;  // when the current frame's slot began
    std::optional<double> _lastEnd;
};

}  // namespace engine
