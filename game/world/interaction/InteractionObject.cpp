/*
 * Applies one on/off state to all gathered outlines, collecting them once and touching them only
 * when the requested state changes.
 */
#include "game/world/interaction/InteractionObject.h"

#include "engine/scene/GameObject.h"

namespace game {

void InteractionObject::SetEnableOutlines(bool isEnable) {
    // An unset state equals neither true nor false, so the first call gets through with either
    // value.
    if (_outlineEnabled == isEnable) return;
    _outlineEnabled = isEnable;
    if (!_outlinesGathered) {
        for (engine::Outline* outline : GetComponentsInChildren<engine::Outline>(false))
            _outlines.emplace_back(outline);
        _outlinesGathered = true;
    }
    for (const engine::ObjRef<engine::Outline>& ref : _outlines)
        if (engine::Outline* outline = ref.Get()) outline->SetEnabled(isEnable);
}

}  // namespace game
