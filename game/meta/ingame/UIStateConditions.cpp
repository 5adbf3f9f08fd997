/*
 * Checks authored condition trees and logs each null slot under a path that grows on the way down.
 * Or and And share one list walk, Not checks its single child, and a failure at any depth makes
 * the whole result false.
 */
#include "game/meta/ingame/UIStateConditions.h"

#include "engine/core/Log.h"

namespace game::UIState {
namespace {

bool ValidateEntries(const std::vector<std::unique_ptr<UIStateCondition>>& conditions,
                     const std::string& sPrefix) {
    bool ok = true;
    // The walk goes on after a failure, so one pass reports every null entry: with entries 0 and 2
    // null, both are logged.
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const std::string entry = sPrefix + "._conditions[" + std::to_string(i) + "]";
        if (!conditions[i]) {
            engine::Log::Error("{}; Condition is null", entry);
            ok = false;
        } else if (!conditions[i]->Validate(entry)) {
            ok = false;
        }
    }
    return ok;
}

}  // namespace

bool Or::Validate(const std::string& sPrefix) const {
    return ValidateEntries(_conditions, sPrefix);
}

bool And::Validate(const std::string& sPrefix) const {
    return ValidateEntries(_conditions, sPrefix);
}

bool Not::Validate(const std::string& sPrefix) const {
    if (!_condition) {
        engine::Log::Error("{}; _condition is null", sPrefix);
        return false;
    }
    return _condition->Validate(sPrefix + "._condition");
}

}  // namespace game::UIState
