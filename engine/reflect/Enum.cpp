/*
 * Searches an enum's name table front to back, so the first of two duplicate names or values wins.
 */
#include "engine/reflect/Enum.h"

namespace engine {

const char* EnumInfo::NameOf(std::int64_t number) const {
    for (const auto& [value, name] : Names)
        if (value == number) return name.c_str();
    return nullptr;
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [value, text] : Names)
        if (text == name) return value;
    return std::nullopt;
}

bool EnumInfo::IsDeclared(std::int64_t number) const {
    // An empty table means no names were declared, so every number passes.
    return Names.empty() || NameOf(number) != nullptr;
}

}  // namespace engine
