#pragma once
/// What a component implements to take animation events: an animator calls it on every such
/// component of its own object (enabled or not) for each event its current state passes.
#include <string_view>

namespace engine {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    /// `name` is the event's function name ("Attack"); true when this component took it.
    virtual bool OnAnimationEvent(std::string_view name) = 0;
};

}  // namespace engine
