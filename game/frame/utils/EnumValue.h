#pragma once
/// A string-valued enumeration: its value is authored as text and matched against the ids of a
/// configuration table (rarities, sounds, scale-up kinds).
#include <string>

namespace game {

struct EnumValue {
    std::string value;

    EnumValue() = default;
    explicit EnumValue(std::string v) : value(std::move(v)) {}

    template <class V>
    void Visit(V& v) {
        v("value", value);
    }
    friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

}  // namespace game
