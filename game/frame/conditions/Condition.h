#pragma once
/// Authored yes/no tests: configurations and components hold a `Condition` of any kind
/// (`{"$type": "Condition_Or", "_conditions": [...]}`) and ask it whether it is done.
#include "game/frame/ecs/AEcsComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class Condition : public IValidate {
public:
    virtual bool IsDone() const = 0;
    /// Content check of the editing tools; `mode` is not looked at by the built-in kinds.
    bool Validate(const std::string& sPrefix, Mode mode) override = 0;
};

/// A list of conditions combined by the derived kind; a missing entry counts as not done.
class ConditionList : public Condition {
public:
    ConditionList() = default;
    explicit ConditionList(std::vector<std::unique_ptr<Condition>> conditions)
        : _conditions(std::move(conditions)) {}

    /// False, with sPrefix + "; Condition is null", at the first missing entry.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    std::vector<std::unique_ptr<Condition>>& Conditions() { return _conditions; }

    template <class V>
    void Visit(V& v) {
        v("_conditions", _conditions);
    }

protected:
    std::vector<std::unique_ptr<Condition>> _conditions;
};

/// Done as soon as one listed condition is done, asked in list order; not done when empty.
class Condition_Or : public ConditionList {
public:
    using ConditionList::ConditionList;
    bool IsDone() const override;
};

/// Not done as soon as one listed condition is not done, asked in list order; done when empty.
class Condition_And : public ConditionList {
public:
    using ConditionList::ConditionList;
    bool IsDone() const override;
};

/// The negation of the inner condition.
class Condition_Not : public Condition {
public:
    Condition_Not() = default;
    explicit Condition_Not(std::unique_ptr<Condition> condition) : _condition(std::move(condition)) {}

    /// Without an inner condition: logs "condition is null" and is not done.
    bool IsDone() const override;
    /// False, with sPrefix + "; _condition is null", without an inner condition.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    std::unique_ptr<Condition>& Inner() { return _condition; }

    template <class V>
    void Visit(V& v) {
        v("_condition", _condition);
    }

private:
    std::unique_ptr<Condition> _condition;
};

/// Done while the active scene's name is exactly `sceneName`.
class Condition_IsScene : public Condition {
public:
    Condition_IsScene() = default;
    explicit Condition_IsScene(std::string name) : sceneName(std::move(name)) {}

    bool IsDone() const override;
    /// False, with sPrefix + "; sceneName is empty", for an empty name.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    std::string sceneName;

    template <class V>
    void Visit(V& v) {
        v("sceneName", sceneName);
    }
};

/// Registers the condition kinds and the string-valued enumerations' content form.
void RegisterConditionTypes();

}  // namespace game
