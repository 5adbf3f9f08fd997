#pragma once
/// The progress of a scene load or unload asked for with LoadSceneAsync/UnloadSceneAsync. Shared:
/// the SceneManager completes it at the end of a frame; a routine can wait on it:
///     auto op = SceneManager::LoadSceneAsync("Arena", LoadSceneMode::Additive);
///     co_await op->Wait();
#include "engine/core/Routine.h"
#include "engine/scene/ListenerList.h"

#include <memory>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    bool IsDone() const { return _done; }
    /// 0 until done, then 1.
    float Progress() const { return _done ? 1.0f : 0.0f; }
    /// False when the request was refused (unknown scene, last scene) or failed to build.
    bool Succeeded() const { return _succeeded; }
    /// A wait that resumes a routine in the first routine phase after the operation is done.
    WaitUntil Wait() const {
        std::shared_ptr<const AsyncOperation> self = shared_from_this();
        return WaitUntil{[self] { return self->IsDone(); }};
    }
    /// Called once when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (_done) {
            callback(*this);
            return;
        }
        _completed.Add(std::move(callback));
    }

    /// Marks the operation done; called by the SceneManager.
    void Complete(bool succeeded) {
        if (_done) return;
        _done = true;
        _succeeded = succeeded;
        _completed.Invoke(*this);
        _completed.Clear();
    }

private:
    bool _done = false;
    bool _succeeded = false;
    ListenerList<AsyncOperation&> _completed;
};

}  // namespace engine
