#pragma once
/// Mirrors an object's animation controller into the world so systems can drive it.
#include "engine/anim/Animator.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class AnimatorComponent : public AEcsComponent {
public:
    /// Adds RefComponent<AnimatorComponent> and finds the controller on its object or active children.
    void InitEcs(engine::EcsWorld& world, int entity) override;
    /// False, with the error prefix + " missing Animator", when no controller is found.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    engine::Animator* Animator() const { return _animator.Get(); }

    engine::ObjRef<engine::Animator> _animator;
};

}  // namespace game
