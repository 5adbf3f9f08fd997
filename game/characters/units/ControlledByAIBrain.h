#pragma once
/// Entity component of a computer-controlled unit: the brain that drives it. Unit spawning makes
/// it; the unit systems start, update, clear and restart the brain.
#include <memory>

namespace game {

class AIBrain;

struct ControlledByAIBrain {
    /// Empty only where a test or a tool tags an entity by hand; the systems pass over it then.
    std::shared_ptr<AIBrain> Brain;
};

}  // namespace game
