#pragma once
/// The animation controller stand-in: a component holding named float, int, bool and trigger
/// parameters that game code sets and reads, and that can be switched off (disabled).
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Animator : public Component {
public:
    void SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { _ints[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { _bools[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    /// A trigger stays set until something consumes or resets it.
    void SetTrigger(std::string_view name) { _triggers[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { _triggers[std::string(name)] = false; }
    bool IsTriggerSet(std::string_view name) const;
    /// Reads and clears a trigger, as a state machine taking the transition would.
    bool ConsumeTrigger(std::string_view name);

private:
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, int, std::less<>> _ints;
    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, bool, std::less<>> _triggers;
};

}  // namespace engine
