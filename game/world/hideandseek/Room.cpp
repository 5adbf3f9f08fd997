/*
 * Collects a room's interaction objects once, so objects activated or added after the first call
 * are not in the list.
 */
#include "game/world/hideandseek/Room.h"

#include "engine/scene/GameObject.h"

namespace game {

const std::vector<engine::ObjRef<InteractionObject>>& Room::InteractionObjects() {
    if (!_gathered) {
        for (InteractionObject* object : GetComponentsInChildren<InteractionObject>(false))
            _interactionObjects.emplace_back(object);
        _gathered = true;
    }
    return _interactionObjects;
}

}  // namespace game
