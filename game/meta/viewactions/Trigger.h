#pragma once
/// What sets off a designer-wired view action: an abstract trigger chosen in content, and the
/// button-click one the screens use.
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"

namespace game::ViewActions {

/// Passed to trigger listeners; carries nothing yet.
struct TriggerInfo {};

class Trigger {
public:
    virtual ~Trigger() = default;
    /// Raised each time the trigger fires.
    engine::ListenerList<const TriggerInfo&> Triggered;
    /// Starts listening to its source.
    virtual void Bind() = 0;
    /// Stops listening to its source.
    virtual void Unbind() = 0;
};

/// Fires on each click of `_button`; without a button it never fires.
class ButtonTrigger : public Trigger {
public:
    engine::ObjRef<engine::Button> _button;

    void Bind() override;
    /// Acts only while the button still exists (a removed button took its listeners with it).
    void Unbind() override;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
    }

private:
    engine::ListenerList<>::Token _clickToken = 0;
};

}  // namespace game::ViewActions
