#pragma once
/// Removes its object a set time (scaled seconds) after it starts: for short-lived effects that
/// are placed in the scene without an entity, such as a muzzle flash.
#include "engine/scene/Component.h"

namespace game {

class SelfDestroyTimer : public engine::Component {
public:
    float _seconds = 0.5f;

    void Start() override;

    template <class V>
    void Visit(V& v) {
        v("_seconds", _seconds);
    }
};

}  // namespace game
