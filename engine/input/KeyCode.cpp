/*
 * Maps key codes to names and back through one table indexed by the enum's value.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {
namespace {

// Position is the only link to KeyCode: a key added in the middle of the enum needs its name at
// the same place here, or every later key gets its neighbour's name.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames{
    "",           "A",        "B",         "C",         "D",          "E",           "F",
    "G",          "H",        "I",         "J",         "K",          "L",           "M",
    "N",          "O",        "P",         "Q",         "R",          "S",           "T",
    "U",          "V",        "W",         "X",         "Y",          "Z",           "Alpha0",
    "Alpha1",     "Alpha2",   "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",     "Alpha9",   "Space",     "Return",    "Escape",     "Tab",         "Backspace",
    "Delete",     "Insert",   "Home",      "End",       "PageUp",     "PageDown",    "LeftArrow",
    "RightArrow", "UpArrow",  "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt", "F1",        "F2",        "F3",         "F4",          "F5",
    "F6",         "F7",       "F8",        "F9",        "F10",        "F11",         "F12"};

}  // namespace

// Codes outside the table, Count included, give an empty view rather than reading past the end.
std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// A linear search that starts after None, so None is not returned as a found key.
std::optional<KeyCode> KeyFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
