#pragma once
/// The HUD's situational parts: a condition over the player's state, and the objects it shows.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/meta/ingame/UIEventPlayerState.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// An authored yes/no test over the player's state as the HUD sees it.
class UIStateCondition {
public:
    virtual ~UIStateCondition() = default;
    virtual bool IsDone(const UIEventPlayerState& playerState) const = 0;
    /// Content check: false, with one line beginning with sPrefix, when the condition cannot be
    /// decided as authored (a missing inner condition). The running game never calls it.
    virtual bool Validate(const std::string& sPrefix) const {
        (void)sPrefix;
        return true;
    }
};

struct ConditionVisibleCheck {
    std::unique_ptr<UIStateCondition> condition;  ///< none: always shown
    std::vector<engine::ObjRef<engine::GameObject>> objects;

    template <class V>
    void Visit(V& v) {
        v("condition", condition);
        v("objects", objects);
    }

    /// Shows or hides every object by the condition's verdict.
    void Check(const UIEventPlayerState& playerState);
};

}  // namespace game
