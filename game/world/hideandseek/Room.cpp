#include "game/world/hideandseek/Room.h"

#include "engine/scene/GameObject.h"
#include "game/world/interaction/InteractionObject.h"

namespace game {

const std::vector<engine::ObjRef<InteractionObject>>& Room::InteractionObjects() {
    if (!_interactionObjects) {
        _interactionObjects.emplace();
        for (InteractionObject* object : GetComponentsInChildren<InteractionObject>())
            _interactionObjects->emplace_back(object);
    }
    return *_interactionObjects;
}

}  // namespace game
