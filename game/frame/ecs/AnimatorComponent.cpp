#include "game/frame/ecs/AnimatorComponent.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

void AnimatorComponent::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<AnimatorComponent>(world, entity);
    _animator = engine::ObjRef<engine::Animator>(GetGameObject()->GetComponentInChildren<engine::Animator>());
}

namespace {

// An object in no scene is never active in hierarchy, so the content check goes by the objects'
// own active flags: the controller registration would find once the tree is live.
bool HasActiveAnimator(const engine::GameObject& object) {
    if (object.GetComponent<engine::Animator>()) return true;
    for (const engine::Transform* child : object.GetTransform()->Children()) {
        const engine::GameObject& childObject = *child->GetGameObject();
        if (childObject.ActiveSelf() && HasActiveAnimator(childObject)) return true;
    }
    return false;
}

}  // namespace

bool AnimatorComponent::Validate(const std::string& sPrefix, Mode) {
    const engine::GameObject& object = *GetGameObject();
    if (object.IsInert() ? HasActiveAnimator(object)
                         : object.GetComponentInChildren<engine::Animator>() != nullptr)
        return true;
    engine::Log::Error(sPrefix + " missing Animator");
    return false;
}

}  // namespace game
