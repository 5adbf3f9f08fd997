/*
 * Supplies the base behaviour components share: a readable type name, queries passed on to the
 * owning object, and default phase methods. Enabling goes through SceneRuntime, which also defines
 * the phase bits set here. Queries about the owner tolerate a component that has none.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

Component::~Component() = default;

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop namespaces, but not the "::" inside template arguments.
    const size_t angle = name.find('<');
    // Searching back from the first '<' turns "engine::Pool<game::Item>" into "Pool<game::Item>";
    // searching from the end would leave "Item>".
    const size_t colon = name.rfind("::", angle);
    if (colon != std::string::npos && (angle == std::string::npos || colon < angle)) name.erase(0, colon + 2);
    return name;
}

void Component::SetEnabled(bool enabled) {
    SceneRuntime::SetComponentEnabled(this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

Transform* Component::GetTransform() const {
    return _gameObject ? _gameObject->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
    // Static, so the returned reference stays valid when there is no owner.
    static const std::string none;
    return _gameObject ? _gameObject->Name() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject && _gameObject->CompareTag(tag);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A component being destroyed is refused too, even while its object is still active.
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroying) {
        Log::Error("{} on '{}': a routine cannot start while the object is inactive", TypeName(), Name());
        return {};
    }
    return RoutineOwner::StartRoutine(std::move(routine));
}

// The base versions mark the phase unused so the engine stops calling it.
void Component::FixedUpdate() {
    // Sets just this phase's bit, leaving marks from the other phases in place.
    _unusedPhases |= SceneRuntime::kFixedUpdate;
}
void Component::Update() {
    _unusedPhases |= SceneRuntime::kUpdate;
}
void Component::LateUpdate() {
    _unusedPhases |= SceneRuntime::kLateUpdate;
}

}  // namespace engine
