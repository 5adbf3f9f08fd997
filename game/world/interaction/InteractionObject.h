#pragma once
/// A thing in a room that a character works on for a while (a console, a valve).
#include "engine/content/CallbackList.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>

namespace game {

class InteractionObject : public AEcsComponent {
public:
    /// Seconds the player must work on it.
    float InteractionTime = 5.0f;
    /// The goal's text on the goals HUD.
    std::string GoalDescription;
    /// Invoked once when the player finishes it.
    engine::CallbackList OnEndEvent;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<InteractionObject>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("InteractionTime", InteractionTime);
        v("GoalDescription", GoalDescription);
        v("OnEndEvent", OnEndEvent);
    }
};

}  // namespace game
