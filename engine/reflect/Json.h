#pragma once
/// Reflection over already-parsed JSON, for the few TUs that hold nlohmann values (the content
/// loader, save records). It includes json.hpp: keep it out of widely included headers.
/// (Named apart from ReadJson because nlohmann::json converts implicitly from strings.)
#include "engine/reflect/Reflect.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace detail {
bool ReadParsed(const nlohmann::json& json, RootVisit visit, void* value, ReadContext& ctx);
nlohmann::ordered_json WriteParsed(RootVisit visit, const void* value, const WriteOptions& options);
}  // namespace detail

/// As ReadJson over text, from a parsed value.
template <class T>
bool ReadJsonValue(const nlohmann::json& json, T& value, ReadContext& ctx) {
    return detail::ReadParsed(json, &detail::VisitRoot<T>, &value, ctx);
}
bool ReadJsonValue(const nlohmann::json& json, const TypeInfo& type, void* object, ReadContext& ctx);

/// As WriteJson, as an order-keeping JSON value (Indent is ignored).
template <class T>
nlohmann::ordered_json ToJson(const T& value, const WriteOptions& options = {}) {
    return detail::WriteParsed(&detail::VisitRoot<T>, &value, options);
}
nlohmann::ordered_json ToJson(const TypeInfo& type, const void* object, const WriteOptions& options = {});

/// The float's shortest decimal form as a double, so that 0.1f is written 0.1, not 0.100000001.
double ShortestFloat(float f);

}  // namespace engine
