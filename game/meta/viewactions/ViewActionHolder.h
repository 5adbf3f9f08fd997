#pragma once
/// Joins one authored trigger to one authored view action on a screen (a help button that opens
/// a panel, a close button that hides it, a pulse on a click).
#include "engine/scene/Component.h"
#include "game/meta/viewactions/Trigger.h"
#include "game/meta/viewactions/ViewAction.h"

#include <memory>
#include <string>

namespace game::ViewActions {

class ViewActionHolder : public engine::Component {
public:
    std::unique_ptr<Trigger> _trigger;
    std::unique_ptr<ViewActionData> _actionData;

    template <class V>
    void Visit(V& v) {
        v("_trigger", _trigger);
        v("_actionData", _actionData);
    }

    void Start() override;
    void OnDestroy() override;

    /// False, with "Trigger is null; name = <object>" or "ViewActionData is null; name =
    /// <object>" logged, when the trigger or the action data is missing.
    bool Validate() const;
    /// Content check: the same verdict, with the prefix before the text.
    bool Validate(std::string_view prefix) const override;

private:
    void OnTriggered(const TriggerInfo& info);
    /// The text of the first missing part, or empty.
    std::string Problem() const;

    std::unique_ptr<ViewAction> _action;
    engine::ListenerList<const TriggerInfo&>::Token _triggeredToken = 0;
    /// The verdict of its start: a broken holder is told of once, and a good one unbinds what
    /// it bound even if its content was changed since.
    bool _isBound = false;
};

}  // namespace game::ViewActions
