/*
 * Runs coroutines step by step. Starting one moves its frame into a shared RoutineState, lists
 * that in _running and resumes it at once. Each co_await passes through a promise await_transform,
 * which records the wait in the state; Tick and TickFixedStep later find the waits that are due
 * and call Resume, and Finish wakes a parent waiting on the ended routine. Stopping marks a state
 * inactive, and it stays listed until a later Tick sweeps it or StopAll clears the list.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

// Owns the coroutine frame once the scheduler has taken it. _running and a waiting parent share
// ownership; handles hold weak references, so they can outlive it.
struct RoutineState {
    Routine::Handle Handle{};
    RoutineScheduler* Scheduler = nullptr;
    std::weak_ptr<void> Owner;
    bool HasOwner = false;
    RoutineWait Wait;
    bool Done = false;
    bool Stopped = false;
    // True while the coroutine is on the call stack, when destroying its frame would be undefined
    // behaviour; Stop then leaves that to Resume.
    bool Resuming = false;
    std::weak_ptr<RoutineState> Parent;  // set while a parent waits for this routine
    // Lets the promise, which has only a raw pointer, give a child a weak reference to its parent.
    std::weak_ptr<RoutineState> Self;

    ~RoutineState() {
        if (Handle) Handle.destroy();
    }
    bool Active() const { return !Done && !Stopped; }
};

namespace {

// Compares control blocks rather than pointers, so it also works for a token that has expired.
bool SameOwner(const std::weak_ptr<void>& a, const std::shared_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// ---- waits ----

static void SetWait(RoutineState* state, RoutineWait::Kind kind, double seconds) {
    if (!state) throw std::logic_error("Routine: a routine must be started through a RoutineScheduler");
    // Starting from a fresh wait drops the predicate or child of the previous one.
    state->Wait = RoutineWait{};
    state->Wait.kind = kind;
    state->Wait.Remaining = seconds;
    state->Wait.StartFrame = Time::FrameCount();
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    SetWait(State, RoutineWait::Kind::Scaled, w.Seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    SetWait(State, RoutineWait::Kind::Unscaled, w.Seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    SetWait(State, RoutineWait::Kind::NextFrame, 0.0);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    SetWait(State, RoutineWait::Kind::Until, 0.0);
    State->Wait.Predicate = std::move(w.Predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) {
    SetWait(State, RoutineWait::Kind::FixedStep, 0.0);
    State->Wait.StartStep = State->Scheduler->_fixedSteps;
    return {};
}

// The child runs its first step inside this call, under the parent's owner token. An exception
// from that step comes out of the parent's co_await, where the parent can catch it.
RoutineChildAwaiter Routine::promise_type::await_transform(StartChildRoutine w) {
    SetWait(State, RoutineWait::Kind::Child, 0.0);
    RoutineState* self = State;
    std::shared_ptr<RoutineState> child = self->Scheduler->StartState(std::move(w.Child), self->Owner);
    if (!child || !child->Active()) {
        // The child ended in its first step: the parent goes straight on.
        self->Wait.kind = RoutineWait::Kind::None;
        return RoutineChildAwaiter{true};
    }
    self->Wait.Child = child;
    // The parent shares ownership of the child while the child refers back weakly, so the two form
    // no ownership cycle.
    child->Parent = self->Self;
    return RoutineChildAwaiter{false};
}

// ---- handle ----

bool RoutineHandle::IsRunning() const {
    auto state = _state.lock();
    return state && state->Active();
}

void RoutineHandle::Stop() {
    auto state = _state.lock();
    if (!state || !state->Active()) return;
    state->Stopped = true;
    // Stopping follows the chain of waits downwards, so a child and its own child end too.
    if (state->Wait.Child) {
        RoutineHandle(state->Wait.Child).Stop();
        state->Wait.Child.reset();
    }
    // A routine stopping itself is still on the stack: its frame is freed once it suspends.
    if (!state->Resuming && state->Handle) {
        state->Handle.destroy();
        state->Handle = {};
    }
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineScheduler& RoutineScheduler::Main() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, std::weak_ptr<void> ownerToken) {
    return RoutineHandle(StartState(std::move(routine), std::move(ownerToken)));
}

std::shared_ptr<RoutineState> RoutineScheduler::StartState(Routine routine, std::weak_ptr<void> ownerToken) {
    if (!routine.Valid()) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->Handle = routine.Release();
    state->Scheduler = this;
    // An empty token (no control block) means the routine has no owner to outlive.
    const std::weak_ptr<void> none;
    // Comparing with an empty token tells "never had an owner" from "owner is gone"; expired() is
    // true for both.
    state->HasOwner = ownerToken.owner_before(none) || none.owner_before(ownerToken);
    state->Self = state;
    state->Owner = std::move(ownerToken);
    // Must be set before the first Resume, because the first co_await records its wait through
    // this pointer.
    state->Handle.promise().State = state.get();
    _running.push_back(state);
    Resume(state);
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (!state->Active() || !state->Handle) return;
    state->Wait.kind = RoutineWait::Kind::None;
    state->Resuming = true;
    state->Handle.resume();
    state->Resuming = false;
    // The promise lives inside the frame, so the exception is copied out before either branch
    // below destroys it.
    std::exception_ptr error = state->Handle.promise().Exception;
    if (state->Stopped) {
        state->Handle.destroy();
        state->Handle = {};
    } else if (state->Handle.done()) {
        Finish(*state);
    }
    // A routine that ended by throwing has already been through Finish, so a waiting parent is
    // resumed before the exception goes on to the caller.
    if (error) {
        state->Stopped = true;
        std::rethrow_exception(error);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.Done = true;
    // The frame goes first, so the child's locals are destroyed before the parent continues.
    if (state.Handle) {
        state.Handle.destroy();
        state.Handle = {};
    }
    // A parent waiting on this routine goes on at once.
    if (auto parent = state.Parent.lock()) {
        state.Parent.reset();
        if (parent->Active() && parent->Wait.kind == RoutineWait::Kind::Child) {
            parent->Wait.Child.reset();
            Resume(parent);
        }
    }
}

// Timed waits are counted down here, so this must run once per frame for each routine. A wait of
// 0.05 s begun in frame 10 with 0.02 s frames leaves 0.03 after frame 11, 0.01 after frame 12, and
// is due in frame 13.
bool RoutineScheduler::IsDue(RoutineState& state) {
    RoutineWait& wait = state.Wait;
    // The frame in which a wait began does not count towards it.
    if (Time::FrameCount() == wait.StartFrame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::Scaled:
            wait.Remaining -= Time::DeltaTime();
            return wait.Remaining <= 0.0;
        case RoutineWait::Kind::Unscaled:
            wait.Remaining -= Time::UnscaledDeltaTime();
            return wait.Remaining <= 0.0;
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Until:
            // An empty predicate counts as true; calling an empty std::function would throw.
            return !wait.Predicate || wait.Predicate();
        // Finish resumes a parent when its child ends, so polling has nothing to do.
        case RoutineWait::Kind::Child:
        case RoutineWait::Kind::FixedStep:  // only TickFixedStep resumes these
        case RoutineWait::Kind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::Tick() {
    // Routines started during this pass already ran their first step; they are not resumed again.
    const size_t count = _running.size();
    // The size is checked again on each turn because a resumed step may call StopAll, which
    // empties the list.
    for (size_t i = 0; i < count && i < _running.size(); ++i) {
        // A copy, since a step that starts another routine can reallocate the vector.
        std::shared_ptr<RoutineState> state = _running[i];
        if (!state->Active()) continue;
        // Checked before IsDue, so a predicate is not called after its owner has gone.
        if (state->HasOwner && state->Owner.expired()) {
            RoutineHandle(state).Stop();
            continue;
        }
        if (IsDue(*state)) Resume(state);
    }
    // Entries are erased only after the pass, which keeps the indices above valid.
    _running.erase(std::remove_if(_running.begin(), _running.end(),
                                  [](const std::shared_ptr<RoutineState>& s) { return !s->Active(); }),
                   _running.end());
}

void RoutineScheduler::TickFixedStep() {
    // Counted before the pass: a wait begun during step 7 stores 7, fails 7 < 7 now, and resumes
    // in step 8.
    ++_fixedSteps;
    const size_t count = _running.size();
    for (size_t i = 0; i < count && i < _running.size(); ++i) {
        std::shared_ptr<RoutineState> state = _running[i];
        if (!state->Active() || state->Wait.kind != RoutineWait::Kind::FixedStep) continue;
        if (state->HasOwner && state->Owner.expired()) {
            RoutineHandle(state).Stop();
            continue;
        }
        // A wait begun in this very pass counts from the next step.
        if (state->Wait.StartStep < _fixedSteps) Resume(state);
    }
}

void RoutineScheduler::StopAllOwnedBy(const std::shared_ptr<void>& ownerToken) {
    if (!ownerToken) return;
    for (size_t i = 0; i < _running.size(); ++i) {
        std::shared_ptr<RoutineState> state = _running[i];
        if (state->HasOwner && SameOwner(state->Owner, ownerToken)) RoutineHandle(state).Stop();
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < _running.size(); ++i) {
        std::shared_ptr<RoutineState> state = _running[i];
        RoutineHandle(state).Stop();
    }
    _running.clear();
}

// Ended routines can still be listed until the next Tick, so the list's size would count too many.
size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(_running.begin(), _running.end(),
                                             [](const std::shared_ptr<RoutineState>& s) { return s->Active(); }));
}

// ---- owner ----

RoutineOwner::~RoutineOwner() = default;  // the expired token stops the routines on the next tick

// The token is passed on as a weak reference, so a running routine does not keep it alive.
RoutineHandle RoutineOwner::StartRoutine(Routine routine) { return Scheduler().Start(std::move(routine), _token); }

void RoutineOwner::StopAllRoutines() { Scheduler().StopAllOwnedBy(_token); }

}  // namespace engine
