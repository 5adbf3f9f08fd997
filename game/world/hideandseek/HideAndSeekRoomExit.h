#pragma once
/// A room's way out: a survivor player with the exit key unlocks it by looking at its marked
/// collider and wins by entering it.
#include "engine/content/CallbackList.h"
#include "engine/scene/Component.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class HideAndSeekRoomExit : public AEcsComponent {
public:
    /// Invoked once when the exit is unlocked; its listeners open the way.
    engine::CallbackList OnUnlock;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<HideAndSeekRoomExit>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("OnUnlock", OnUnlock);
    }
};

/// Marks the collider of an exit that must be looked at to unlock it.
class HideAndSeekRoomExitCollider : public engine::Component {};

/// Tag on an unlocked exit's entity.
struct WasRoomExitActivated {};

}  // namespace game
