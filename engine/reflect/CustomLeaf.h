#pragma once
/// JSON codecs for custom leaves (types marked with ENGINE_CUSTOM_LEAF), registered at run
/// time by the layer that owns the type, e.g. the scene's {"$obj": "id"} references. Only the
/// TUs that implement codecs include this header (it needs nlohmann's forward declarations).
#include "engine/reflect/Reflect.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

/// What a codec's reader gets beside the JSON value: the read context (its User pointer is the
/// loader's resolver) and the field path, plus message helpers in the readers' format.
class CustomLeafReader {
public:
    CustomLeafReader(ReadContext& ctx, std::string path) : _ctx(ctx), _path(std::move(path)) {}
    ReadContext& Context() const { return _ctx; }
    const std::string& Path() const { return _path; }
    /// Logs `<file>: field "<path>" <problem>` as a warning and counts it.
    void Warning(std::string_view problem) const;
    /// Logs `<file>: field "<path>" <problem>` as an error and counts it.
    void Error(std::string_view problem) const;

private:
    ReadContext& _ctx;
    std::string _path;
};

/// Reads and writes one custom leaf type. A missing field never reaches Read.
struct CustomLeafCodec {
    std::string Name;
    std::function<void(const nlohmann::json& json, void* value, CustomLeafReader& reader)> Read;
    std::function<void(const void* value, nlohmann::ordered_json& out, const WriteOptions& options)> Write;
};

/// Registers (or replaces) the codec of a custom leaf type, keyed by its type id.
void RegisterCustomLeafCodec(const std::type_info& type, CustomLeafCodec codec);
/// The codec of a custom leaf type, or null.
const CustomLeafCodec* FindCustomLeafCodec(const std::type_info& type);

/// Typed registration for the type named in ENGINE_CUSTOM_LEAF.
template <class T>
void RegisterCustomLeafCodec(
    std::string name, std::function<void(const nlohmann::json&, T&, CustomLeafReader&)> read,
    std::function<void(const T&, nlohmann::ordered_json&, const WriteOptions&)> write) {
    RegisterCustomLeafCodec(
        typeid(T),
        CustomLeafCodec{
            std::move(name),
            [read = std::move(read)](const nlohmann::json& j, void* v, CustomLeafReader& r) {
                read(j, *static_cast<T*>(v), r);
            },
            [write = std::move(write)](const void* v, nlohmann::ordered_json& out, const WriteOptions& o) {
                write(*static_cast<const T*>(v), out, o);
            }});
}

}  // namespace engine
