#pragma once
/// The root of a hide-and-seek room scene: where the monster and the survivors start, and the
/// room's interaction objects.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/world/interaction/InteractionObject.h"

#include <vector>

namespace game {

class Room : public engine::Component {
public:
    engine::ObjRef<engine::Transform> MonsterSpawnDummy;
    std::vector<engine::ObjRef<engine::Transform>> SurvivorSpawnDummies;

    /// Every active InteractionObject under the room, gathered on first use and kept for the
    /// room's life (an object destroyed since reads as empty).
    const std::vector<engine::ObjRef<InteractionObject>>& InteractionObjects();

    template <class V>
    void Visit(V& v) {
        v("MonsterSpawnDummy", MonsterSpawnDummy);
        v("SurvivorSpawnDummies", SurvivorSpawnDummies);
    }

private:
    bool _gathered = false;
    std::vector<engine::ObjRef<InteractionObject>> _interactionObjects;
};

}  // namespace game
