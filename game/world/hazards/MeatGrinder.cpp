#include "game/world/hazards/MeatGrinder.h"

#include "game/characters/damage/DieWithoutTags.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

engine::Transform* MeatGrinder::AttractionDummy() const {
    if (engine::Transform* dummy = _attractionDummy.Get()) return dummy;
    return GetTransform();
}

engine::Transform* MeatGrinder::EndProcessEffectDummy() const {
    if (engine::Transform* dummy = _endProcessEffectDummy.Get()) return dummy;
    return GetTransform();
}

void MeatGrinder::OnDestroy() {
    // A captured body is kinematic, without colliders and busy: nothing else would ever free it.
    for (const engine::EcsPackedEntityWithWorld& packed : InsideEntities) {
        if (!EcsFactory::IsValid(packed)) continue;
        EcsFactory::GetOrCreate<GameObjectDestroy>(packed);
        EcsFactory::GetOrCreate<DieWithoutRagdoll>(packed);
    }
    InsideEntities.clear();
}

}  // namespace game
