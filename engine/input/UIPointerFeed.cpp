/*
 * Forwards each pointer event to the UI call for its phase, from construction to destruction. The
 * listener captures nothing; the token is what ties it to this object, and the destructor needs it
 * to unhook.
 */
#include "engine/input/UIPointerFeed.h"

#include "engine/input/Input.h"
#include "engine/ui/UIInput.h"

namespace engine {

UIPointerFeed::UIPointerFeed() {
    _token = Input::Pointer().Add([](const PointerEvent& e) {
        switch (e.Phase) {
            case PointerPhase::Down:
                UIInput::PointerDown(e.Id, e.Position);
                break;
            case PointerPhase::Move:
                UIInput::PointerMove(e.Id, e.Position);
                break;
            case PointerPhase::Up:
                UIInput::PointerUp(e.Id, e.Position);
                break;
        }
    });
}

UIPointerFeed::~UIPointerFeed() {
    Input::Pointer().Remove(_token);
}

}  // namespace engine
