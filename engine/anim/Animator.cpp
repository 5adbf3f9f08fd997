#include "engine/anim/Animator.h"

namespace engine {
namespace {

template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

float Animator::GetFloat(std::string_view name) const { return Lookup(_floats, name, 0.0f); }
int Animator::GetInteger(std::string_view name) const { return Lookup(_ints, name, 0); }
bool Animator::GetBool(std::string_view name) const { return Lookup(_bools, name, false); }
bool Animator::IsTriggerSet(std::string_view name) const { return Lookup(_triggers, name, false); }

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = _triggers.find(name);
    if (it == _triggers.end() || !it->second) return false;
    it->second = false;
    return true;
}

}  // namespace engine
