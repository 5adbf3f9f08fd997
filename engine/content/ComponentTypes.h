#pragma once
/// Registration of scene component types for content: created by name ("$type" in scene and
/// template files), fields read, copied and written through their Visit, and ObjRef<T> fields
/// to them readable. Call from the module's registration function, after RegisterContentTypes:
///     ENGINE_REGISTER_COMPONENT(Door, Component);
///     ENGINE_REGISTER_COMPONENT(SlidingDoor, Door);
///     ENGINE_METHOD(Door, Open);
#include "engine/content/ObjRefCodec.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <string>
#include <type_traits>

namespace engine {

/// Registers component type T under `name` with its registered base (Component or a component
/// type), and the codec of ObjRef<T> fields. Registering again is a no-op.
template <class T, class Base = Component>
const TypeInfo& RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "RegisterComponent: T must derive from engine::Component");
    const TypeInfo& type = TypeRegistry::Instance().Register<T, Base>(std::move(name));
    RegisterObjRefCodec<T>(type.Name());
    return type;
}

/// The name content knows a component by: its registered name, else its class name.
std::string ComponentTypeName(const Component& component);

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(Type, Base) ::engine::RegisterComponent<Type, Base>(#Type)
