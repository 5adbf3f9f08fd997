// Content registration of the conditions and of the string-valued enumerations.
#include "engine/reflect/CustomLeaf.h"
#include "game/frame/conditions/Condition.h"
#include "game/frame/conditions/EnumValue.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

void ReadEnumValue(const nlohmann::json& j, EnumValue& out, engine::CustomLeafReader& reader) {
    if (j.is_string()) {
        out.value = j.get<std::string>();
        return;
    }
    // The record form {"value": "..."} reads too, so data written that way keeps working.
    if (j.is_object()) {
        auto value = j.find("value");
        if (value != j.end() && value->is_string()) {
            out.value = value->get<std::string>();
            return;
        }
    }
    if (j.is_null()) {
        out.value.clear();
        return;
    }
    reader.Error("expects a text");
}

}  // namespace

void RegisterConditionTypes() {
    ENGINE_REGISTER_ROOT(Condition);
    ENGINE_REGISTER_TYPE(Condition_Or, Condition);
    ENGINE_REGISTER_TYPE(Condition_And, Condition);
    ENGINE_REGISTER_TYPE(Condition_Not, Condition);
    ENGINE_REGISTER_TYPE(Condition_IsScene, Condition);
    engine::RegisterCustomLeafCodec<EnumValue>(
        "EnumValue", &ReadEnumValue,
        [](const EnumValue& v, nlohmann::ordered_json& out, const engine::WriteOptions&) { out = v.value; });
}

}  // namespace game
