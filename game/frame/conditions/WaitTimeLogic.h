#pragma once
/// A countdown its owner advances by hand (AI cooldowns and waits): Clear, SetMaxWaitTime and
/// Start it, then TryUpdateWait with each frame's time until IsWait turns false.
#include <functional>

namespace game {

/// Something with a progress from 0 to 1.
class IGetProgress {
public:
    virtual ~IGetProgress() = default;
    virtual float GetProgress() const = 0;
};

class WaitTimeLogic : public IGetProgress {
public:
    float CurrentWaitTime() const { return _currentWaitTime; }
    float MaxWaitTime() const { return _maxWaitTime; }
    bool IsWait() const { return _isWait; }

    void SetMaxWaitTime(float seconds) { _maxWaitTime = seconds; }
    void Start() { _isWait = true; }
    void SetIsWait(bool isWait) { _isWait = isWait; }
    /// Not waiting, no maximum, no time passed.
    void Clear();

    /// While waiting: adds `delta`; when that reaches the maximum, clears and then calls
    /// `isWaitEnded` (once per wait). True when it was waiting on entry, also on the call that
    /// ends the wait; false (and nothing changes) otherwise.
    bool TryUpdateWait(float delta, const std::function<void()>& isWaitEnded = {});

    /// Time passed over the maximum while waiting (1 for a maximum of 0 or less), else 0.
    float GetProgress() const override;

private:
    float _maxWaitTime = 0.0f;
    float _currentWaitTime = 0.0f;
    bool _isWait = false;
};

}  // namespace game
