#pragma once
/// Enumeration names, declared once beside the enum:
///     ENGINE_ENUM_NAMES(FireMode, {{FireMode::Single, "Single"}, {FireMode::Auto, "Auto"}})
/// at namespace scope of the enum (after the class for a nested enum). Readers accept a name or
/// a number; writers write the number (the save texts store enums as numbers) unless the type
/// is declared with ENGINE_ENUM_NAMES_WRITTEN or the field asks for FieldOptions::EnumAsName.
/// An enum without declared names still works, by number only.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

/// The name table and erased access of one enumeration type.
struct EnumInfo {
    std::string TypeName;
    std::vector<std::pair<std::int64_t, std::string>> Names;  ///< in declared order
    bool WriteNames = false;
    std::int64_t (*Get)(const void* value) = nullptr;
    void (*Set)(void* value, std::int64_t number) = nullptr;

    /// The declared name of a value, or null.
    const char* NameOf(std::int64_t number) const;
    /// The value of a declared name (exact, case-sensitive).
    std::optional<std::int64_t> ValueOf(std::string_view name) const;
    /// True when the value is declared (always true for an enum without names).
    bool IsDeclared(std::int64_t number) const;
};

template <class E>
EnumInfo MakeEnumInfo(std::string typeName, bool writeNames,
                      std::initializer_list<std::pair<E, const char*>> names) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.TypeName = std::move(typeName);
    info.WriteNames = writeNames;
    for (const auto& [value, name] : names) info.Names.emplace_back(static_cast<std::int64_t>(value), name);
    info.Get = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const E*>(p)); };
    info.Set = [](void* p, std::int64_t n) { *static_cast<E*>(p) = static_cast<E>(n); };
    return info;
}

namespace detail {
template <class E>
concept HasDeclaredEnumNames = requires {
    EngineEnumInfo(static_cast<E*>(nullptr));
};
}  // namespace detail

/// The EnumInfo of an enumeration type, declared or not; the same object on every call.
template <class E>
const EnumInfo& EnumInfoOf() {
    if constexpr (detail::HasDeclaredEnumNames<E>) {
        return EngineEnumInfo(static_cast<E*>(nullptr));
    } else {
        static const EnumInfo info = MakeEnumInfo<E>(typeid(E).name(), false, {});
        return info;
    }
}

/// The declared name of an enum value ("" for an undeclared one).
template <class E>
std::string EnumName(E value) {
    const char* name = EnumInfoOf<E>().NameOf(static_cast<std::int64_t>(value));
    return name ? name : "";
}

/// The value of a declared name, or none.
template <class E>
std::optional<E> EnumNamed(std::string_view name) {
    const std::optional<std::int64_t> value = EnumInfoOf<E>().ValueOf(name);
    if (!value) return std::nullopt;
    return static_cast<E>(*value);
}

}  // namespace engine

#define ENGINE_DETAIL_ENUM_NAMES(E, writeNames, ...)                                                   \
    [[maybe_unused]] inline const ::engine::EnumInfo& EngineEnumInfo(E*) {                             \
        static const ::engine::EnumInfo info = ::engine::MakeEnumInfo<E>(#E, writeNames, __VA_ARGS__); \
        return info;                                                                                   \
    }

/// Declares the names of enum E; fields of this type are written as numbers.
#define ENGINE_ENUM_NAMES(E, ...) ENGINE_DETAIL_ENUM_NAMES(E, false, __VA_ARGS__)
/// Declares the names of enum E; fields of this type are written as names.
#define ENGINE_ENUM_NAMES_WRITTEN(E, ...) ENGINE_DETAIL_ENUM_NAMES(E, true, __VA_ARGS__)
