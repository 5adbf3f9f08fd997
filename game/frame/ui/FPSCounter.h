#pragma once
/// Shows the number of frames of the last second in the first label among its children.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"

#include <deque>

namespace game {

class FPSCounter : public engine::Component {
public:
    void Start() override;
    /// On unscaled time, so that the count stays a count of the last second while the game time
    /// is stopped.
    void Update() override;

    engine::ObjRef<engine::Text> counter;
    std::deque<double> timers;
};

}  // namespace game
