#pragma once
/// Entity component of a computer-controlled unit: the brain that drives it. Unit spawning makes
/// it; the unit systems start, update, clear and restart the brain.
#include <memory>

namespace game {

class AIBrain;

struct ControlledByAIBrain {
    /// Empty only where a test or a tool tags an entity by hand; the systems pass over it then.
    std::shared_ptr<AIBrain> Brain;

    // Whether there is a brain, so that dumps show the unit's entity as fully built.
    template <class V>
    void Visit(V& v) {
        bool hasBrain = Brain != nullptr;
        v("HasBrain", hasBrain);
    }
};

}  // namespace game
