#pragma once
/// Content references to scene objects, as fields of type ObjRef<T>:
///   {"$obj": "id"}                      an object of the same file (its transform for
///                                       ObjRef<Transform>, its first T for a component type)
///   {"$obj": "id", "$comp": "Type"}     the first component of that registered type on it
///   {"$template": "path"} (+ "$comp")   the inert root of a template (or a component on it)
///   null                                empty
/// Every ObjRef<T> that appears in a reflected field needs its codec registered once:
/// RegisterComponent does it for component types, RegisterContentTypes for GameObject, Transform,
/// Component and Object; interfaces call RegisterObjRefCodec<T> themselves.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

/// What the content layer knows about one ObjRef<T> field type.
struct ObjRefLeafInfo {
    std::string TargetName;                  ///< "Door", "GameObject", "Transform"
    Object* (*Pick)(GameObject& object);     ///< what {"$obj": id} names on this object, or null
    bool (*Fits)(Object* target);            ///< whether the reference can hold `target`
    void (*Set)(void* ref, Object* target);  ///< points the reference at a fitting target (or empties it)
    ObjectId (*Id)(const void* ref);         ///< the id the reference holds
};

/// Resolves {"$obj": id} while the fields of one scene or template file are read; content
/// loaders put theirs in ReadContext::User (null elsewhere, where only templates can be named).
class IObjectResolver {
public:
    virtual ~IObjectResolver() = default;
    virtual GameObject* FindById(std::string_view id) const = 0;
};

/// Handed to writers in WriteOptions::User: the id to write for each object of the file being
/// written. Objects not in it are written by hierarchy path, template roots by template path.
struct ObjectIdTable {
    std::unordered_map<ObjectId, std::string> Ids;
};

/// The leaf info of an ObjRef<T> type id (typeid(ObjRef<T>)), or null when it is none.
const ObjRefLeafInfo* FindObjRefLeaf(const std::type_info& leafType);

namespace detail {
void RegisterObjRefLeaf(const std::type_info& leafType, ObjRefLeafInfo info);

template <class T>
constexpr bool kNamesObject =
    std::is_same_v<T, Object> || std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>;
}  // namespace detail

/// Registers the codec of ObjRef<T> fields; `targetName` names T in messages.
template <class T>
void RegisterObjRefCodec(std::string targetName) {
    ObjRefLeafInfo info;
    info.TargetName = std::move(targetName);
    info.Pick = [](GameObject& o) -> Object* {
        if constexpr (detail::kNamesObject<T>)
            return &o;
        else
            return dynamic_cast<Object*>(o.GetComponent<T>());
    };
    info.Fits = [](Object* target) -> bool {
        if constexpr (std::is_same_v<T, Object>)
            return target != nullptr;
        else if constexpr (detail::kNamesObject<T>)
            return dynamic_cast<GameObject*>(target) != nullptr;
        else
            return dynamic_cast<T*>(target) != nullptr;
    };
    info.Set = [](void* ref, Object* target) {
        auto& typed = *static_cast<ObjRef<T>*>(ref);
        if constexpr (std::is_same_v<T, Transform>)
            typed = target ? ObjRef<T>(static_cast<GameObject*>(target)->GetTransform()) : ObjRef<T>();
        else
            typed = ObjRef<T>(dynamic_cast<T*>(target));
    };
    info.Id = [](const void* ref) { return static_cast<const ObjRef<T>*>(ref)->Id(); };
    detail::RegisterObjRefLeaf(typeid(ObjRef<T>), std::move(info));
}

}  // namespace engine
