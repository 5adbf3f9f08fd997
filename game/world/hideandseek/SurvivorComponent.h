#pragma once
/// On every hide-and-seek survivor, player or AI: its colour and icon in the survivor panel, the
/// key model shown while the survivor player holds the exit key, and the AI survivor's visiting
/// order of interaction objects with its place in it.
#include "engine/content/Media.h"
#include "engine/reflect/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"
#include "game/world/interaction/InteractionObject.h"

#include <cstdint>
#include <vector>

namespace game {

class SurvivorComponent : public AEcsComponent {
public:
    engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Texture icon;
    engine::ObjRef<engine::GameObject> _keyView;
    /// The interaction objects in visiting order.
    std::vector<engine::ObjRef<InteractionObject>> InteractOrder;
    /// Place in InteractOrder; the interact behaviour moves it on after each interaction.
    int32_t InteractIndex = 0;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<SurvivorComponent>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("icon", icon);
        v("_keyView", _keyView);
        v("InteractOrder", InteractOrder);
        v("InteractIndex", InteractIndex);
    }
};

}  // namespace game
