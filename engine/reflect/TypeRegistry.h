#pragma once
/// The one registry of reflected types: names as the game writes them, bases, factories,
/// field lists and erased field operations. Registration is explicit: each module has a
/// `void RegisterXTypes()` in a .cpp that the program (or a test fixture) calls once, so nothing
/// depends on static initialisers that a static library link would drop.
#include "engine/reflect/FieldTraits.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class TypeInfo;

/// Deletes an object made by TypeInfo::Create through its registered type.
struct ObjectDeleter {
    const TypeInfo* Type = nullptr;
    void operator()(void* object) const;
};
/// An owned instance of a registered type, addressed by its most-derived pointer.
using ObjectPtr = std::unique_ptr<void, ObjectDeleter>;

/// One declared field of a type, in declared order (base fields first).
struct FieldInfo {
    std::string Name;
    FieldKind Kind;
};

/// A registered type. Object pointers passed in and out are most-derived addresses of this
/// exact type (what Create returns, or dynamic_cast<void*> of a polymorphic object).
class TypeInfo {
public:
    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    /// The registered direct base, or null for a root.
    const TypeInfo* Base() const { return _base; }
    bool IsPolymorphic() const { return _polymorphic; }
    /// False for abstract or non-default-constructible types.
    bool CanCreate() const { return _create != nullptr; }

    /// A default instance; throws std::logic_error when !CanCreate().
    ObjectPtr Create() const;
    /// A default instance as T (this type or one derived from T); throws std::logic_error
    /// when the type cannot be created or does not derive from T.
    template <class T>
    std::unique_ptr<T> CreateAs() const;

    /// True when this type is `base` or derives from it, directly or not.
    bool IsDerivedFrom(const TypeInfo& base) const;
    /// This type or the registered ancestor whose C++ type is `type`, else null.
    const TypeInfo* FindAncestor(std::type_index type) const;
    /// Converts an object of this type to the address of its `base` subobject; throws
    /// std::logic_error when this type does not derive from `base`.
    void* Upcast(void* object, const TypeInfo& base) const;

    void VisitFields(void* object, FieldVisitor& v) const { _recordOps.Visit(object, v); }
    /// Copies the declared fields (deeply: containers, optionals and owned pointees); other
    /// members of `to` stay as they are.
    void CopyFields(const void* from, void* to) const;
    /// A new default instance with the declared fields copied from `from`.
    ObjectPtr Clone(const void* from) const;
    /// The declared fields, computed once from a default instance; empty for types that
    /// cannot be created (their fields appear in each derived type's list).
    const std::vector<FieldInfo>& Fields() const;
    /// The record operations visitors receive for objects of this type.
    const RecordOps& Ops() const { return _recordOps; }

private:
    friend class TypeRegistry;
    friend struct ObjectDeleter;
    TypeInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}

    std::string _name;
    std::type_index _type;
    const TypeInfo* _base = nullptr;
    bool _polymorphic = false;
    void* (*_create)() = nullptr;
    void (*_destroy)(void*) = nullptr;
    void* (*_toBase)(void*) = nullptr;
    RecordOps _recordOps{};
    mutable std::unique_ptr<std::vector<FieldInfo>> _fields;
};

/// Process-wide type registry, used from the main thread. Types register at start-up, or on first
/// use where a type only exists once its template is instantiated (RefComponent<T>); a TypeInfo
/// never moves, so pointers to it stay valid while later types join.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    /// Registers T as a root (no registered base) under `name`. Registering the same type
    /// again with the same name and base is a no-op; any conflict throws std::logic_error.
    template <class T>
    const TypeInfo& Register(std::string name);
    /// Registers T with its direct base B, which must be registered first.
    template <class T, class B>
    const TypeInfo& Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* FindByType(std::type_index type) const;
    template <class T>
    const TypeInfo* FindByType() const {
        return FindByType(typeid(T));
    }
    /// The registered type of T; throws std::logic_error when T is not registered.
    template <class T>
    const TypeInfo& Get() const;

    /// Every registered type deriving from `base` (directly or not, excluding `base`), in
    /// registration order.
    std::vector<const TypeInfo*> DerivedOf(const TypeInfo& base) const;
    /// True when `a` is `b` or derives from it.
    bool IsDerivedFrom(const TypeInfo& a, const TypeInfo& b) const { return a.IsDerivedFrom(b); }
    /// All types in registration order.
    const std::vector<const TypeInfo*>& All() const { return _order; }

    /// A default instance of the type called `name` as T; null when the name is unknown, the
    /// type does not derive from T, or it cannot be created. Logs nothing (callers know the file).
    template <class T>
    std::unique_ptr<T> Create(std::string_view name) const;

private:
    TypeRegistry() = default;
    struct Entry {
        void* (*Create)();
        void (*Destroy)(void*);
        void* (*ToBase)(void*);
        RecordOps Ops;
        bool Polymorphic;
    };
    const TypeInfo& Add(std::string name, std::type_index type, const std::type_info* base, const Entry& e);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::vector<const TypeInfo*> _order;
    std::unordered_map<std::string_view, const TypeInfo*> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byType;
};

namespace detail {
template <class T>
constexpr bool kCreatable = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;

template <class T>
void* CreateObject() {
    if constexpr (kCreatable<T>)
        return new T();
    else
        return nullptr;
}
[[noreturn]] void ThrowNotDerived(const TypeInfo& type, const std::type_info& target);
}  // namespace detail

template <class T>
const TypeInfo& TypeRegistry::Register(std::string name) {
    static_assert(std::is_class_v<T>, "only classes and structs are registered");
    Entry e{detail::kCreatable<T> ? &detail::CreateObject<T> : nullptr,
            [](void* p) { delete static_cast<T*>(p); }, nullptr, detail::kRecordOps<T>,
            std::is_polymorphic_v<T>};
    return Add(std::move(name), typeid(T), nullptr, e);
}

template <class T, class B>
const TypeInfo& TypeRegistry::Register(std::string name) {
    static_assert(std::is_class_v<T>, "only classes and structs are registered");
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base of T");
    Entry e{detail::kCreatable<T> ? &detail::CreateObject<T> : nullptr,
            [](void* p) { delete static_cast<T*>(p); },
            [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }, detail::kRecordOps<T>,
            std::is_polymorphic_v<T>};
    return Add(std::move(name), typeid(T), &typeid(B), e);
}

template <class T>
const TypeInfo& TypeRegistry::Get() const {
    if (const TypeInfo* t = FindByType<T>()) return *t;
    throw std::logic_error(std::string("type is not registered: ") + typeid(T).name());
}

template <class T>
std::unique_ptr<T> TypeInfo::CreateAs() const {
    const TypeInfo* target = FindAncestor(typeid(T));
    if (!target) detail::ThrowNotDerived(*this, typeid(T));
    if constexpr (!std::has_virtual_destructor_v<T>) {
        // Deleting through T would skip the derived destructor.
        if (target != this) detail::ThrowNotDerived(*this, typeid(T));
    }
    ObjectPtr object = Create();
    T* typed = static_cast<T*>(Upcast(object.get(), *target));
    object.release();
    return std::unique_ptr<T>(typed);
}

template <class T>
std::unique_ptr<T> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* type = Find(name);
    if (!type || !type->CanCreate()) return nullptr;
    const TypeInfo* target = type->FindAncestor(typeid(T));
    if (!target) return nullptr;
    if constexpr (!std::has_virtual_destructor_v<T>) {
        if (target != type) return nullptr;
    }
    return type->CreateAs<T>();
}

}  // namespace engine

/// Registration shorthands for a RegisterXTypes() body; the name is the class name as written,
/// so name the type unqualified (`using` it first if it lives in another namespace).
#define ENGINE_REGISTER_ROOT(Type) ::engine::TypeRegistry::Instance().Register<Type>(#Type)
#define ENGINE_REGISTER_TYPE(Type, Base) ::engine::TypeRegistry::Instance().Register<Type, Base>(#Type)
