#include "game/world/props/GameMasterRope.h"

#include "engine/core/Log.h"

namespace game {

namespace {
// False when the rope or one of its ends is missing; the rope is then left as it is.
bool Stretch(engine::LineRenderer* line, const engine::Transform* from, const engine::Transform* to) {
    if (!line || !from || !to) return false;
    line->SetPosition(0, from->Position());
    line->SetPosition(1, to->Position());
    return true;
}
}  // namespace

void GameMasterRope::Start() {
    if (engine::LineRenderer* line = _lineR.Get()) line->SetPositionCount(2);
    if (engine::LineRenderer* line = _lineL.Get()) line->SetPositionCount(2);
}

void GameMasterRope::Update() {
    const bool right = Stretch(_lineR.Get(), _woodPointR.Get(), _rightHandPoint.Get());
    const bool left = Stretch(_lineL.Get(), _woodPointL.Get(), _leftHandPoint.Get());
    if ((!right || !left) && !_reportedMissing) {
        _reportedMissing = true;
        engine::Log::Warning("GameMasterRope on '{}': the {} lacks its line renderer or an end point; it is not drawn",
                             Name(), !right && !left ? "right and left rope" : !right ? "right rope" : "left rope");
    }
}

}  // namespace game
