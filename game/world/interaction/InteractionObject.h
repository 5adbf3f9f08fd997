#pragma once
/// A thing in a hide-and-seek room that a character works on for a while (a console, a valve):
/// the survivor player finishes it by looking at it; AI survivors visit it.
#include "engine/content/CallbackList.h"
#include "engine/render/Outline.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <optional>
#include <string>
#include <vector>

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

    /// Switches every outline on the object and its active children (gathered on first use);
    /// a state equal to the last applied one changes nothing.
    void SetEnableOutlines(bool isEnable);
    /// The outline state last applied; unset before the first call.
    std::optional<bool> OutlineEnabled() const { return _outlineEnabled; }

    template <class V>
    void Visit(V& v) {
        v("InteractionTime", InteractionTime);
        v("GoalDescription", GoalDescription);
        v("OnEndEvent", OnEndEvent);
    }

private:
    bool _outlinesGathered = false;
    std::vector<engine::ObjRef<engine::Outline>> _outlines;
    std::optional<bool> _outlineEnabled;
};

}  // namespace game
