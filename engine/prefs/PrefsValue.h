#pragma once
/// What the preferences store holds: string, 32-bit integer or float values under string keys,
/// and the set of changes one save hands to a backend.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// The order matches the alternatives of PrefsValue.
enum class PrefsType { String = 0, Int = 1, Float = 2 };

using PrefsValue = std::variant<std::string, int32_t, float>;

/// All entries of a store, ordered by key; looks up by string_view without a copy.
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;

inline PrefsType TypeOf(const PrefsValue& value) {
    return static_cast<PrefsType>(value.index());
}

/// One key to write (Value set) or delete (Value null). Points into the caller's map for the
/// duration of one Save call, so a 1 MB value is never copied on its way to the disk.
struct PrefsChange {
    const std::string* Key = nullptr;
    const PrefsValue* Value = nullptr;
};

/// What changed since the last successful save: first clear everything (when ClearAll), then apply
/// Entries in order.
struct PrefsChanges {
    bool ClearAll = false;
    std::vector<PrefsChange> Entries;
};

}  // namespace engine
