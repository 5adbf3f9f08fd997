#pragma once
/// On AI survivors: drives the walk animation's "MoveSpeed" from how far the object really moved
/// in the frame, so that the feet keep pace with the agent.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AnimatorComponent.h"

#include <glm/vec3.hpp>

namespace game {

class SurvivorMoveSpeedFix : public engine::Component {
public:
    float speedMod = 1.0f;

    void Start() override;
    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("speedMod", speedMod);
    }

private:
    engine::ObjRef<AnimatorComponent> _animator;
    bool _animatorLooked = false;
    glm::vec3 oldPos{0.0f};
};

}  // namespace game
