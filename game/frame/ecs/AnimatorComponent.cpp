#include "game/frame/ecs/AnimatorComponent.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

void AnimatorComponent::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<AnimatorComponent>(world, entity);
    _animator = engine::ObjRef<engine::Animator>(GetGameObject()->GetComponentInChildren<engine::Animator>());
}

bool AnimatorComponent::Validate(const std::string& sPrefix, Mode) {
    if (GetGameObject()->GetComponentInChildren<engine::Animator>()) return true;
    engine::Log::Error(sPrefix + " missing Animator");
    return false;
}

}  // namespace game
