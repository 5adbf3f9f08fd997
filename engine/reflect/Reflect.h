#pragma once
/// Reflection of content and save records: fields declared once, read from and written to
/// JSON, copied and visited. This header pulls in no JSON library.
///
///     // Weapon.h
///     enum class FireMode { Single, Auto };
///     ENGINE_ENUM_NAMES(FireMode, {{FireMode::Single, "Single"}, {FireMode::Auto, "Auto"}});
///     struct Weapon {
///         virtual ~Weapon() = default;
///         std::string Id;
///         int AmmoCount = 30;
///         FireMode Mode = FireMode::Single;
///         template <class V> void Visit(V& v) { v("Id", Id); v("AmmoCount", AmmoCount); v("Mode", Mode); }
///     };
///     struct Rifle : Weapon {
///         float Zoom = 2.0f;
///         template <class V> void Visit(V& v) { VisitBase<Weapon>(v, *this); v("Zoom", Zoom); }
///     };
///     // WeaponTypes.cpp, called once from the program's start-up and from test fixtures
///     void RegisterWeaponTypes() { ENGINE_REGISTER_ROOT(Weapon); ENGINE_REGISTER_TYPE(Rifle, Weapon); }
///     // use
///     engine::ReadContext ctx{"Weapons/Rifle.json"};
///     Rifle rifle; engine::ReadJson(text, rifle, ctx);            // problems: one log line each
///     std::string saved = engine::WriteJson(rifle);               // {"Id":"","AmmoCount":30,...}
///     std::unique_ptr<Weapon> any; engine::ReadJson(R"({"$type":"Rifle"})", any, ctx);
#include "engine/reflect/TypeRegistry.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// How JSON is written.
struct WriteOptions {
    int Indent = -1;         ///< -1: one line; otherwise spaces per level
    bool WriteType = false;  ///< a top-level registered record starts with "$type"
    void* User = nullptr;    ///< handed to custom leaf writers (e.g. the scene's id table)
    /// A field nothing can write (a custom leaf without a codec, a pointee of an unregistered
    /// type) is null instead of a std::logic_error: for dumps of whatever happens to be live.
    bool UnwritableAsNull = false;
};

namespace detail {
using RootVisit = void (*)(void* value, FieldVisitor& v);

bool ReadJsonText(std::string_view text, RootVisit visit, void* value, ReadContext& ctx);
std::string WriteJsonText(RootVisit visit, const void* value, const WriteOptions& options);
void WriteJsonText(RootVisit visit, const void* value, const WriteOptions& options, std::string& out);
void CopyRecord(const RecordOps& ops, const void* from, void* to);

/// The registered dynamic type of a polymorphic object whose dynamic type is not T; null
/// when it is exactly T. Throws when the dynamic type is not registered.
const TypeInfo* DynamicTypeOrNull(const std::type_info& dynamic, const std::type_info& declared);

template <class T>
void VisitRoot(void* p, FieldVisitor& v) {
    T& value = *static_cast<T*>(p);
    if constexpr (std::is_polymorphic_v<T>) {
        if (const TypeInfo* type = DynamicTypeOrNull(typeid(value), typeid(T))) {
            v.Record(FieldKey::Root(), dynamic_cast<void*>(&value), type->Ops());
            return;
        }
    }
    if constexpr (requires { &FieldTraits<T>::Visit; })
        FieldTraits<T>::Visit(v, FieldKey::Root(), value);
    else
        v.Record(FieldKey::Root(), &value, kRecordOps<T>);  // a class with no fields
}
}  // namespace detail

/// Reads `value` (a record, or any field type such as std::unique_ptr<Base> or a vector) from
/// JSON text. Missing fields keep their values; each problem is one log line naming ctx.File
/// and the field path; unknown fields (and a top-level "$type") are ignored. False when the
/// text is malformed (a number beyond a double, such as 1e400, included) or its top level does
/// not fit, in which case `value` is unchanged. No error of the JSON library escapes.
template <class T>
bool ReadJson(std::string_view text, T& value, ReadContext& ctx) {
    return detail::ReadJsonText(text, &detail::VisitRoot<T>, &value, ctx);
}
template <class T>
bool ReadJson(std::string_view text, T& value, std::string_view file = {}) {
    ReadContext ctx{std::string(file)};
    return ReadJson(text, value, ctx);
}
/// Reads into an object of a registered type, given by its most-derived address.
bool ReadJson(std::string_view text, const TypeInfo& type, void* object, ReadContext& ctx);

/// JSON text of `value`, fields in declared order. Floats are written in their shortest form
/// that reads back to the same float; 64-bit integers exactly; NaN and infinities as null
/// (with a warning); enums as numbers unless named (see Enum.h).
template <class T>
std::string WriteJson(const T& value, const WriteOptions& options) {
    return detail::WriteJsonText(&detail::VisitRoot<T>, &value, options);
}
template <class T>
std::string WriteJson(const T& value, int indent = -1) {
    return WriteJson(value, WriteOptions{indent});
}
/// As WriteJson, into `out`, replacing its text but keeping its memory: a caller that writes
/// large texts again and again (the save) allocates nothing once `out` has grown. When a field
/// cannot be written (the std::logic_error above), `out` holds a partial text.
template <class T>
void WriteJsonInto(std::string& out, const T& value, const WriteOptions& options = {}) {
    detail::WriteJsonText(&detail::VisitRoot<T>, &value, options, out);
}
/// JSON text of an object of a registered type, given by its most-derived address.
std::string WriteJson(const TypeInfo& type, const void* object, const WriteOptions& options = {});

/// The registered type of an object: its dynamic type when polymorphic. Null when unregistered.
template <class T>
const TypeInfo* TypeOf(const T& object) {
    return TypeRegistry::Instance().FindByType(typeid(object));
}

/// Copies the declared fields of `from` onto `to` (both of the same dynamic type), deeply:
/// containers are rebuilt and owned pointees cloned. Other members of `to` stay.
template <class T>
void CopyFields(const T& from, T& to) {
    static_assert(std::is_class_v<T>);
    if constexpr (std::is_polymorphic_v<T>) {
        if (typeid(from) != typeid(to))
            throw std::logic_error("CopyFields between objects of different types");
        if (const TypeInfo* type = detail::DynamicTypeOrNull(typeid(from), typeid(T))) {
            type->CopyFields(dynamic_cast<const void*>(&from), dynamic_cast<void*>(&to));
            return;
        }
    }
    detail::CopyRecord(detail::kRecordOps<T>, &from, &to);
}

/// Shows every declared field of `object` (its dynamic type when polymorphic) to `v`.
template <class T>
void VisitFields(T& object, FieldVisitor& v) {
    static_assert(std::is_class_v<T>);
    if constexpr (std::is_polymorphic_v<T>) {
        if (const TypeInfo* type = detail::DynamicTypeOrNull(typeid(object), typeid(T))) {
            type->VisitFields(dynamic_cast<void*>(&object), v);
            return;
        }
    }
    detail::kRecordOps<T>.Visit(&object, v);
}

}  // namespace engine
