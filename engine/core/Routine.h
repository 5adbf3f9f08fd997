#pragma once
/// Step-wise routines as C++20 coroutines. A routine is a function returning `Routine` that uses
/// `co_await` on the waits below. Starting one runs its first step at once; later steps resume in
/// the routine phase of the frame (after updates) through a `RoutineScheduler`. A routine owned by
/// a `RoutineOwner` stops when its owner stops it or goes away.
///
///     Routine Boot() {
///         co_await WaitForSeconds{0.7f};   // scaled time
///         co_await NextFrame{};
///         co_await StartRoutine(Child());  // waits until the child has ended
///     }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Resume once the summed scaled frame time of the frames after this one reaches `Seconds`.
struct WaitForSeconds {
    float Seconds = 0.0f;
};
/// As WaitForSeconds, with unscaled frame time (goes on while the time scale is 0).
struct WaitForSecondsRealtime {
    float Seconds = 0.0f;
};
/// Resume in the next frame's routine phase.
struct NextFrame {};
/// Resume right after the next physics step, once its trigger and collision callbacks have run:
/// N steps in a frame resume it N times, and none runs while the time scale is 0.
struct WaitForFixedUpdate {};
/// Resume in the first routine phase (from the next frame on) in which the predicate is true.
struct WaitUntil {
    std::function<bool()> Predicate;
};

class RoutineScheduler;
struct RoutineState;

/// The coroutine type. Move-only; starting it hands it to a scheduler.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    Handle _handle{};
};

/// A handle to a started routine: tells whether it runs and stops it. Safe after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    /// Stops the routine (and the child it waits on); a stopped routine never resumes.
    void Stop();

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineState> _state;
};

/// Awaitable returned by StartRoutine inside a routine: starts the child now, resumes the parent
/// when the child has ended (in the same routine phase in which it ends).
struct StartChildRoutine {
    Routine Child;
};
inline StartChildRoutine StartRoutine(Routine child) { return StartChildRoutine{std::move(child)}; }

/// What a running routine waits for.
struct RoutineWait {
    enum class Kind { None, Scaled, Unscaled, NextFrame, Until, Child, FixedStep } kind = Kind::None;
    double Remaining = 0.0;
    int64_t StartFrame = 0;
    /// The scheduler's fixed-step count when a WaitForFixedUpdate began.
    int64_t StartStep = 0;
    std::function<bool()> Predicate;
    std::shared_ptr<RoutineState> Child;
};

/// Awaiter of StartRoutine: does not suspend when the child ended in its first step.
struct RoutineChildAwaiter {
    bool Ready = false;
    bool await_ready() const noexcept { return Ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    RoutineState* State = nullptr;  // set when the scheduler takes the routine
    std::exception_ptr Exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { Exception = std::current_exception(); }

    // Each awaitable records what the routine waits for; the scheduler resumes it when due.
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame w);
    std::suspend_always await_transform(WaitForFixedUpdate w);
    std::suspend_always await_transform(WaitUntil w);
    RoutineChildAwaiter await_transform(StartChildRoutine w);
};

/// Runs routines. The engine loop ticks the main scheduler once a frame, after the updates.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// The scheduler that the engine loop ticks.
    static RoutineScheduler& Main();

    /// Runs the first step now. `ownerToken` (may be empty) ties the routine to its owner: when the
    /// token has expired the routine is stopped without resuming.
    RoutineHandle Start(Routine routine, std::weak_ptr<void> ownerToken = {});
    /// Resumes every routine that is due, in the order they were started.
    void Tick();
    /// Resumes the routines waiting for a fixed step (the engine loop calls it after each physics
    /// step's callbacks); a routine that waits again inside this pass waits for the next step.
    void TickFixedStep();
    /// Stops every routine whose owner token is this one.
    void StopAllOwnedBy(const std::shared_ptr<void>& ownerToken);
    void StopAll();
    size_t RunningCount() const;

private:
    friend struct Routine::promise_type;
    std::shared_ptr<RoutineState> StartState(Routine routine, std::weak_ptr<void> ownerToken);
    void Resume(const std::shared_ptr<RoutineState>& state);
    bool IsDue(RoutineState& state);
    void Finish(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> _running;
    int64_t _fixedSteps = 0;
};

/// Base for anything that owns routines (scene components): its routines stop when it is destroyed
/// or calls StopAllRoutines.
class RoutineOwner {
public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) : RoutineOwner() {}
    RoutineOwner& operator=(const RoutineOwner&) { return *this; }
    virtual ~RoutineOwner();

    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    /// The scheduler this owner's routines run on (the main one unless a test swaps it).
    virtual RoutineScheduler& Scheduler() { return RoutineScheduler::Main(); }

private:
    std::shared_ptr<void> _token = std::make_shared<char>(0);
};

}  // namespace engine
