#pragma once
/// Internal: builds the objects of one scene or template file as inert trees. Two passes, so that
/// every reference in the file resolves before anything can wake: Build makes every object and
/// component (and places nested templates), then ReadFields reads the component fields.
#include "engine/content/ObjRefCodec.h"
#include "engine/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine::detail {

class ObjectFileReader final : public IObjectResolver {
public:
    /// `file` names the file in messages ("Scenes/Lobby.json").
    explicit ObjectFileReader(std::string file) : _file(std::move(file)) {}

    /// Pass one for a root object at `path` ("" for a template's root, "objects[2]" in a scene).
    /// Null when the object cannot be made at all. `json` must outlive ReadFields.
    GameObject* Build(const nlohmann::json& json, const std::string& path);
    /// Pass two: reads the fields of every component made so far.
    void ReadFields();

    GameObject* FindById(std::string_view id) const override;
    const std::string& File() const { return _file; }

private:
    struct Pending {
        Component* Made;
        const TypeInfo* Type;
        const nlohmann::json* Json;
        std::string Path;
    };

    GameObject* BuildObject(const nlohmann::json& json, GameObject* parent, const std::string& path);
    GameObject* PlaceTemplate(const nlohmann::json& json, const std::string& path);
    void ApplyObjectFields(GameObject& o, const nlohmann::json& json, const std::string& path);
    void AddComponents(GameObject& o, const nlohmann::json& json, const std::string& path);
    void AddChildren(GameObject& o, const nlohmann::json& json, const std::string& path);
    void Problem(const std::string& path, std::string_view field, std::string_view text);

    std::string _file;
    std::unordered_map<std::string, ObjRef<GameObject>> _ids;
    std::vector<Pending> _pending;
};

}  // namespace engine::detail
