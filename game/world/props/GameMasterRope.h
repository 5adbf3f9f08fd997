#pragma once
/// Two ropes held by a figure: each frame the right rope runs from its wooden post to the right
/// hand and the left rope from its post to the left hand, so they follow whatever moves.
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

namespace game {

class GameMasterRope : public engine::Component {
public:
    engine::ObjRef<engine::LineRenderer> _lineR;
    engine::ObjRef<engine::LineRenderer> _lineL;
    engine::ObjRef<engine::Transform> _woodPointR;
    engine::ObjRef<engine::Transform> _rightHandPoint;
    engine::ObjRef<engine::Transform> _woodPointL;
    engine::ObjRef<engine::Transform> _leftHandPoint;

    void Start() override;
    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("_lineR", _lineR);
        v("_lineL", _lineL);
        v("_woodPointR", _woodPointR);
        v("_rightHandPoint", _rightHandPoint);
        v("_woodPointL", _woodPointL);
        v("_leftHandPoint", _leftHandPoint);
    }

private:
    bool _reportedMissing = false;
};

}  // namespace game
