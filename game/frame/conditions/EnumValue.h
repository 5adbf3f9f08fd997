#pragma once
/// String-valued enumerations: the value is authored as plain text (`"Rarity": "Epic"`) and
/// matched against the ids of a configuration table. Kinds add no fields of their own.
#include "engine/reflect/FieldTraits.h"

#include <string>
#include <utility>

namespace game {

class EnumValue {
public:
    EnumValue() = default;
    explicit EnumValue(std::string v) : value(std::move(v)) {}

    /// Whether the value is the empty text.
    bool Empty() const { return value.empty(); }

    /// Same text, compared byte by byte (case matters). Nothing keys a map by an EnumValue.
    friend bool operator==(const EnumValue& a, const EnumValue& b) { return a.value == b.value; }

    std::string value;
};
ENGINE_CUSTOM_LEAF(EnumValue);

/// A sound of the audio table.
class SoundDataType : public EnumValue {
public:
    using EnumValue::EnumValue;
};
/// A rarity of the rarity table.
class RarityType : public EnumValue {
public:
    using EnumValue::EnumValue;
};
/// A scale-up kind of the view actions.
class ScaleUpDataType : public EnumValue {
public:
    using EnumValue::EnumValue;
};

}  // namespace game
