/*
 * Ties the back ends to the loop's platform-event step: every backend polls before BeginFrame, so
 * what it queues counts in the same frame. The registered callback holds this driver's address
 * until the destructor removes it.
 */
#include "engine/input/InputDriver.h"

#include "engine/app/EngineLoop.h"
#include "engine/input/Input.h"

namespace engine {

InputDriver::InputDriver(EngineLoop& loop) : _loop(loop) {
    Input::Reset();
    _token = _loop.PlatformEvents.Add([this] { PollAndBeginFrame(); });
}

InputDriver::~InputDriver() {
    if (EngineLoop::Current() == &_loop) _loop.PlatformEvents.Remove(_token);
    Input::Reset();
}

void InputDriver::Add(std::unique_ptr<IInputBackend> backend) {
    if (backend) _backends.push_back(std::move(backend));
}

void InputDriver::PollAndBeginFrame() {
    for (const auto& backend : _backends) backend->Poll();
    Input::BeginFrame();
}

}  // namespace engine
