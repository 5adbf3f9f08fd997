#pragma once
/// Runs the input back ends in the loop's platform-event step: each polls its source and queues
/// events, then the frame's input state is built from them.
#include <memory>
#include <vector>

namespace engine {

class EngineLoop;

class IInputBackend {
public:
    virtual ~IInputBackend() = default;
    /// Queues what happened since the last poll (Input::Queue*).
    virtual void Poll() = 0;
};

class InputDriver {
public:
    /// Starts from a clean input state.
    explicit InputDriver(EngineLoop& loop);
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    /// Back ends poll in the order they were added.
    void Add(std::unique_ptr<IInputBackend> backend);
    void PollAndBeginFrame();

private:
    EngineLoop& _loop;
    uint64_t _token = 0;
    std::vector<std::unique_ptr<IInputBackend>> _backends;
};

}  // namespace engine
