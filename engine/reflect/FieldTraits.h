/*
 * Turns typed field declarations into type-erased visitor calls. A leaf goes straight to its own
 * visitor method, while a record, container, optional or owning pointer is passed as void* with a
 * constant table of functions that cast it back. The visitor chooses whether to descend by calling
 * into that table, which for containers and optionals re-enters FieldTraits for the inner type, so
 * nested types such as a vector of optionals need no extra code. The tables have static storage,
 * so a visitor may keep pointers to them.
 */
#pragma once
/// Adapts C++ field types onto FieldVisitor. A type's `template <class V> void Visit(V& v)`
/// receives a FieldSink; each `v("Name", field)` picks FieldTraits<decltype(field)>, which calls
/// one FieldVisitor method. Only small erased-operation tables are instantiated here, no JSON.
/// glm types are only forward-declared: include the glm header your fields use.
#include "engine/reflect/Color.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldVisitor.h"

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// Specialised for every supported field type; the primary template is left empty.
template <class T>
struct FieldTraits {};

/// What a type's Visit receives: `v("Name", field)` or `v("Name", field, FieldOptions::...)`.
class FieldSink {
public:
    explicit FieldSink(FieldVisitor& visitor) : _visitor(visitor) {}

    template <class T>
    void operator()(std::string_view name, T& field, FieldOptions options = FieldOptions::None) {
        // The empty primary template has no Visit, so an unsupported type is caught here with a
        // readable message.
        static_assert(
            requires { &FieldTraits<T>::Visit; },
            "this field type is not reflectable: give it a Visit, declare it a custom leaf, "
            "or use a supported leaf/container");
        FieldTraits<T>::Visit(_visitor, FieldKey::Field(name, options), field);
    }

    FieldVisitor& Visitor() { return _visitor; }
    /// The reading context when the fields are being read from content, else null.
    ReadContext* Context() { return _visitor.Context(); }

private:
    FieldVisitor& _visitor;
};

/// A type that declares its fields with a `Visit` member template.
template <class T>
concept Visitable = requires(T& t, FieldSink& s) {
    // An inherited Visit also satisfies this, so a derived type without its own Visit is accepted
    // but shows only the base's fields.
    t.Visit(s);
};

namespace detail {
// The declaration is found by argument-dependent lookup, which is why it must sit in T's
// namespace. A pointer to a derived class converts to the base pointer, so derived classes match
// too.
template <class T>
concept HasCustomLeafDeclaration = requires {
    EngineCustomLeaf(static_cast<T*>(nullptr));
};
}  // namespace detail

/// Marks T as a custom leaf: `ENGINE_CUSTOM_LEAF(ObjectRef)` at namespace scope of T. Fields of
/// T, or of a class derived from T, reach FieldVisitor::Custom with typeid(T); its JSON codec is
/// registered at run time (CustomLeaf.h).
#define ENGINE_CUSTOM_LEAF(T) [[maybe_unused]] T* EngineCustomLeaf(T*)

template <class T>
concept CustomLeaf = detail::HasCustomLeafDeclaration<T>;

/// Visits the fields of Base for a derived type; call it first in the derived type's Visit.
template <class Base, class V, class Self>
void VisitBase(V& v, Self& self) {
    static_assert(std::is_base_of_v<Base, Self>);
    // The same visitor is passed on, so base fields join the derived type's flat list instead of
    // forming a nested record. A base without a Visit is skipped and adds nothing.
    if constexpr (Visitable<Base>) static_cast<Base&>(self).Base::Visit(v);
}

namespace detail {

// The address must be that of a T object, since the cast from void* cannot adjust or check it.
template <class T>
void VisitRecordFields(void* object, FieldVisitor& v) {
    FieldSink sink(v);
    if constexpr (Visitable<T>) static_cast<T*>(object)->Visit(sink);
}

template <class T>
inline constexpr RecordOps kRecordOps{&VisitRecordFields<T>, &typeid(T)};

template <class Stored>
inline constexpr CustomLeafOps kCustomLeafOps{
    &typeid(Stored),
    [](const void* from, void* to) { *static_cast<Stored*>(to) = *static_cast<const Stored*>(from); }};

}  // namespace detail

#define ENGINE_DETAIL_LEAF(Type, Method)                                                   \
    template <>                                                                            \
    struct FieldTraits<Type> {                                                             \
        static void Visit(FieldVisitor& v, const FieldKey& k, Type& x) { v.Method(k, x); } \
    }

ENGINE_DETAIL_LEAF(bool, Bool);
// These specialisations match exact types. A std::int16_t, or a 64-bit integer type other than the
// one std::int64_t names, has no traits and fails the assertion in FieldSink.
ENGINE_DETAIL_LEAF(std::int32_t, Int32);
ENGINE_DETAIL_LEAF(std::int64_t, Int64);
ENGINE_DETAIL_LEAF(std::uint32_t, UInt32);
ENGINE_DETAIL_LEAF(std::uint64_t, UInt64);
ENGINE_DETAIL_LEAF(float, Float);
ENGINE_DETAIL_LEAF(double, Double);
ENGINE_DETAIL_LEAF(std::string, String);
ENGINE_DETAIL_LEAF(glm::vec2, Vec2);
ENGINE_DETAIL_LEAF(glm::vec3, Vec3);
ENGINE_DETAIL_LEAF(glm::vec4, Vec4);
ENGINE_DETAIL_LEAF(glm::quat, Quat);
ENGINE_DETAIL_LEAF(Color, ColorValue);
#undef ENGINE_DETAIL_LEAF

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static void Visit(FieldVisitor& v, const FieldKey& k, E& x) { v.Enum(k, &x, EnumInfoOf<E>()); }
};

// Stored is the type named in the leaf declaration, read from its return type. For a class derived
// from it, the pointer is converted to that base before its type is erased, so the codec and Copy
// see only the base part.
template <CustomLeaf T>
struct FieldTraits<T> {
    using Stored = std::remove_pointer_t<decltype(EngineCustomLeaf(static_cast<T*>(nullptr)))>;
    static void Visit(FieldVisitor& v, const FieldKey& k, T& x) {
        v.Custom(k, static_cast<Stored*>(&x), detail::kCustomLeafOps<Stored>);
    }
};

// A type with both a Visit and a custom leaf declaration would match two specialisations;
// excluding it here makes the custom leaf win.
template <class T>
requires(Visitable<T> && !CustomLeaf<T>) struct FieldTraits<T> {
    static void Visit(FieldVisitor& v, const FieldKey& k, T& x) { v.Record(k, &x, detail::kRecordOps<T>); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no addressable elements");
    using Seq = std::vector<T>;
    static constexpr SequenceOps kOps{[](const void* s) { return static_cast<const Seq*>(s)->size(); },
                                      [](void* s, std::size_t n) {
                                          auto& seq = *static_cast<Seq*>(s);
                                          // Clearing first guarantees default elements: {5, 6}
                                          // reset to 3 becomes {0, 0, 0}, while resize alone would
                                          // give {5, 6, 0}.
                                          seq.clear();
                                          seq.resize(n);
                                      },
                                      [](void* s, std::size_t i, FieldVisitor& v, FieldOptions o) {
                                          // The index is not checked, so callers must keep it
                                          // below Size.
                                          FieldTraits<T>::Visit(v, FieldKey::Element(i, o),
                                                                (*static_cast<Seq*>(s))[i]);
                                      }};
    static void Visit(FieldVisitor& v, const FieldKey& k, Seq& x) { v.Sequence(k, &x, kOps); }
};

namespace detail {
template <class K>
struct MapKeyText;
template <>
struct MapKeyText<std::string> {
    static constexpr bool IntKeys = false;
    // Any text is a valid string key, including an empty one.
    static bool Parse(std::string_view text, std::string& key) {
        key.assign(text);
        return true;
    }
};
template <>
struct MapKeyText<std::int32_t> {
    static constexpr bool IntKeys = true;
    static bool Parse(std::string_view text, std::int32_t& key) {
        // The whole text must be a number that fits: "12" and "-3" pass, while "12x", "+5", " 5",
        // an empty text and "3000000000" are refused.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty();
    }
};
}  // namespace detail

template <class K, class T>
requires(std::is_same_v<K, std::string> ||
         std::is_same_v<K, std::int32_t>) struct FieldTraits<std::map<K, T>> {
    using MapT = std::map<K, T>;
    using KeyText = detail::MapKeyText<K>;
    static void VisitEntry(FieldVisitor& v, const K& key, T& value, FieldOptions o) {
        if constexpr (KeyText::IntKeys) {
            // The longest int32_t text, "-2147483648", takes 11 characters, so 16 are enough. The
            // key views this buffer and expires on return, so a visitor that keeps it must copy
            // the text.
            char buf[16];
            auto end = std::to_chars(buf, buf + sizeof buf, key).ptr;
            FieldTraits<T>::Visit(v, FieldKey::Entry(std::string_view(buf, end - buf), o), value);
        } else {
            FieldTraits<T>::Visit(v, FieldKey::Entry(key, o), value);
        }
    }
    static constexpr MapOps kOps{KeyText::IntKeys,
                                 [](const void* m) { return static_cast<const MapT*>(m)->size(); },
                                 [](void* m) { static_cast<MapT*>(m)->clear(); },
                                 [](void* m, FieldVisitor& v, FieldOptions o) {
                                     for (auto& [key, value] : *static_cast<MapT*>(m))
                                         VisitEntry(v, key, value, o);
                                 },
                                 [](void* m, std::string_view text, FieldVisitor& v, FieldOptions o) {
                                     K key{};
                                     // Refused text leaves the map unchanged and visits nothing.
                                     if (!KeyText::Parse(text, key)) return false;
                                     auto& map = *static_cast<MapT*>(m);
                                     auto [it, added] = map.try_emplace(std::move(key));
                                     // An existing entry is reset so that no old value shows
                                     // through. This can happen within one input, as "7" and "07"
                                     // both parse to 7, and the later one then replaces the
                                     // earlier.
                                     if (!added) it->second = T{};
                                     FieldTraits<T>::Visit(v, FieldKey::Entry(text, o), it->second);
                                     return true;
                                 }};
    static void Visit(FieldVisitor& v, const FieldKey& k, MapT& x) { v.Map(k, &x, kOps); }
};

template <class T>
struct FieldTraits<std::optional<T>> {
    using Opt = std::optional<T>;
    static constexpr OptionalOps kOps{[](const void* o) { return static_cast<const Opt*>(o)->has_value(); },
                                      [](void* o) { static_cast<Opt*>(o)->reset(); },
                                      [](void* o) { static_cast<Opt*>(o)->emplace(); },
                                      [](void* o, FieldVisitor& v, const FieldKey& k) {
                                          // Dereferences without a check, so callers must test Has
                                          // or call Emplace first.
                                          FieldTraits<T>::Visit(v, k, **static_cast<Opt*>(o));
                                      }};
    static void Visit(FieldVisitor& v, const FieldKey& k, Opt& x) { v.Optional(k, &x, kOps); }
};

namespace detail {
template <class Ptr, class Base>
struct OwningPointerTraits {
    // The dynamic_cast and typeid below need a polymorphic base, and the virtual destructor lets
    // an adopted derived object be deleted through Base*.
    static_assert(std::is_polymorphic_v<Base> && std::has_virtual_destructor_v<Base>,
                  "pointer fields need a polymorphic base with a virtual destructor");
    static constexpr PointerOps kOps{
        &typeid(Base),
        [](const void* p) -> void* {
            Base* target = static_cast<const Ptr*>(p)->get();
            // Yields the start of the whole object, not of its Base part, to match the dynamic
            // type reported by the next function.
            return target ? dynamic_cast<void*>(target) : nullptr;
        },
        [](const void* p) -> const std::type_info* {
            Base* target = static_cast<const Ptr*>(p)->get();
            return target ? &typeid(*target) : nullptr;
        },
        [](void* p) { static_cast<Ptr*>(p)->reset(); },
        [](void* p, void* base) { static_cast<Ptr*>(p)->reset(static_cast<Base*>(base)); }};
    static void Visit(FieldVisitor& v, const FieldKey& k, Ptr& x) { v.Pointer(k, &x, kOps); }
};
}  // namespace detail

template <class Base>
struct FieldTraits<std::shared_ptr<Base>> : detail::OwningPointerTraits<std::shared_ptr<Base>, Base> {};
// Matches only the default deleter; a unique_ptr with a custom one has no traits.
template <class Base>
struct FieldTraits<std::unique_ptr<Base>> : detail::OwningPointerTraits<std::unique_ptr<Base>, Base> {};

}  // namespace engine
