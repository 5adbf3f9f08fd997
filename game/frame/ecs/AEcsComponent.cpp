#include "game/frame/ecs/AEcsComponent.h"

#include "engine/scene/GameObject.h"

namespace game {

bool AEcsComponent::Validate(std::string_view prefix) const {
    const Mode mode = GetGameObject()->IsInert() ? Mode::Prefab : Mode::Scene;
    // The game's hooks take no const by their interface, but only read the component and its object.
    return const_cast<AEcsComponent*>(this)->Validate(std::string(prefix), mode);
}

}  // namespace game
