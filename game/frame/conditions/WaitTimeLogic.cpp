#include "game/frame/conditions/WaitTimeLogic.h"

namespace game {

void WaitTimeLogic::Clear() {
    _isWait = false;
    _maxWaitTime = 0.0f;
    _currentWaitTime = 0.0f;
}

bool WaitTimeLogic::TryUpdateWait(float delta, const std::function<void()>& isWaitEnded) {
    if (!_isWait) return false;
    _currentWaitTime += delta;
    if (_maxWaitTime <= _currentWaitTime) {
        Clear();
        // After the clear, so that the callback may start the next wait.
        if (isWaitEnded) isWaitEnded();
    }
    return true;
}

float WaitTimeLogic::GetProgress() const {
    if (!_isWait) return 0.0f;
    // A wait with no length is as good as over; dividing by it would give NaN or infinity.
    if (_maxWaitTime <= 0.0f) return 1.0f;
    return _currentWaitTime / _maxWaitTime;
}

}  // namespace game
