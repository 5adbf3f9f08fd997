#pragma once
/// The callback lists of scene components: calls on objects and components of the same file,
///     [{"target": {"$obj": "door"}, "method": "SetActive", "arg": false},
///      {"target": {"$obj": "door", "$comp": "DoorLock"}, "method": "Unlock"}]
/// Targets and object arguments are weak references: a target destroyed since loading is one
/// error line when invoked. GameObject has "SetActive", every Component "SetEnabled"; other
/// methods are registered with ENGINE_METHOD next to their type.
#include "engine/content/BasicCallbackList.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjRef.h"

namespace engine {

using CallArg = BasicCallArg<ObjRef<Object>>;
using Callback = BasicCallback<ObjRef<Object>>;
using CallbackList = BasicCallbackList<ObjRef<Object>>;

/// The live target of a reference: its registered dynamic type and address (no type when the
/// object's class is not registered; nothing when it is gone).
inline MethodTarget ResolveMethodTarget(const ObjRef<Object>& ref) {
    Object* object = ref.Get();
    if (!object) return {};
    return {TypeRegistry::Instance().FindByType(typeid(*object)), dynamic_cast<void*>(object)};
}

}  // namespace engine
