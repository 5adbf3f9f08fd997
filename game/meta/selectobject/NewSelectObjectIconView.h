#pragma once
/// The badge of a new catalogue entry; it animates on real time, since the catalogue is a popup
/// that stops game time.
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

namespace game {

class NewSelectObjectIconView : public engine::Component {
public:
    engine::ObjRef<engine::Animator> _newViewAnimator;  ///< optional

    template <class V>
    void Visit(V& v) {
        v("_newViewAnimator", _newViewAnimator);
    }

    /// Advances the animator by the unscaled frame time.
    void Update() override;
};

}  // namespace game
