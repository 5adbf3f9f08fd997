/*
 * Evaluates authored condition trees: the list and negation kinds ask their inner conditions
 * recursively, down to leaves such as the scene-name test.
 */
#include "game/frame/conditions/Condition.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace game {
// Checks presence only; the entries' own Validate is not called from here.
bool ConditionList::Validate(const std::string& sPrefix, Mode) {
    for (const auto& condition : _conditions) {
        if (!condition) {
            engine::Log::Error(sPrefix + "; Condition is null");
            return false;
        }
    }
    return true;
}

bool Condition_Or::IsDone() const {
    for (const auto& condition : _conditions)
        if (condition && condition->IsDone()) return true;
    return false;
}

// A null entry blocks the whole list here, whereas Condition_Or passes over it.
bool Condition_And::IsDone() const {
    for (const auto& condition : _conditions)
        if (!condition || !condition->IsDone()) return false;
    return true;
}

bool Condition_Not::IsDone() const {
    // A missing inner condition is not negated into true: the result stays false.
    if (!_condition) {
        engine::Log::Error("condition is null");
        return false;
    }
    return !_condition->IsDone();
}

bool Condition_Not::Validate(const std::string& sPrefix, Mode) {
    if (_condition) return true;
    engine::Log::Error(sPrefix + "; _condition is null");
    return false;
}

bool Condition_IsScene::IsDone() const {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // With no active scene this is false, so a Condition_Not around it is done.
    return scene && scene->Name() == sceneName;
}

bool Condition_IsScene::Validate(const std::string& sPrefix, Mode) {
    if (!sceneName.empty()) return true;
    engine::Log::Error(sPrefix + "; sceneName is empty");
    return false;
}

}  // namespace game
