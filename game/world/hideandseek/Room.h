#pragma once
/// The root component of a room scene: where the monster and the survivors start, and the room's
/// interaction objects.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <optional>
#include <vector>

namespace game {

class InteractionObject;

class Room : public engine::Component {
public:
    /// Where the monster starts; survivors are turned to face it.
    engine::ObjRef<engine::Transform> MonsterSpawnDummy;
    /// Survivor start points.
    std::vector<engine::ObjRef<engine::Transform>> SurvivorSpawnDummies;

    /// Every active InteractionObject under the room, gathered on first use and kept for the
    /// room's life.
    const std::vector<engine::ObjRef<InteractionObject>>& InteractionObjects();

    template <class V>
    void Visit(V& v) {
        v("MonsterSpawnDummy", MonsterSpawnDummy);
        v("SurvivorSpawnDummies", SurvivorSpawnDummies);
    }

private:
    std::optional<std::vector<engine::ObjRef<InteractionObject>>> _interactionObjects;
};

}  // namespace game
