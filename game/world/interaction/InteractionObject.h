#pragma once
/// A thing in a hide-and-seek room that a character works on for a while (a console, a valve):
/// the survivor player finishes it by looking at it; AI survivors visit it.
#include "engine/content/CallbackList.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>

namespace game {

class InteractionObject : public AEcsComponent {
public:
    /// Seconds the player must work on it.
    float InteractionTime = 5.0f;
    /// The goal text of the goals panel.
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
