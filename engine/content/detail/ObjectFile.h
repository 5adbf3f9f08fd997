#pragma once
/// Internal: builds the objects of one scene or template file as inert trees. Two passes, so that
/// every reference in the file resolves before anything can wake: Build makes every object and
/// component (and places nested templates), then ReadFields reads the component fields. A tree
/// deeper than ContentLimits::MaxObjectDepth is refused whole, before it is followed further.
#include "engine/content/ObjRefCodec.h"
#include "engine/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine::detail {

class ObjectFileReader final : public IObjectResolver {
public:
    /// `file` names the file in messages ("Scenes/Lobby.json"). `placedAtLevel` is the level of
    /// the object that places this file as a template (0: a tree of its own).
    explicit ObjectFileReader(std::string file, int placedAtLevel = 0)
        : _file(std::move(file)), _base(placedAtLevel) {}

    /// Pass one for a root object at `path` ("" for a template's root, "objects[2]" in a scene).
    /// Null when the object cannot be made at all, or when its tree nests too deep or cannot be
    /// read (then nothing of it is kept: one error line, which a tree placed in another leaves
    /// to the reader of the outermost tree). `json` must outlive ReadFields.
    GameObject* Build(const nlohmann::json& json, const std::string& path);
    /// Pass two: reads the fields of every component made so far.
    void ReadFields();

    /// The last Build was refused because its tree nests too deep.
    bool TooDeep() const { return _tooDeep; }
    /// Levels of the tree the last Build made, placed templates counting one level each.
    int Height() const { return _deepest - _base; }

    GameObject* FindById(std::string_view id) const override;
    const std::string& File() const { return _file; }

private:
    struct Pending {
        Component* Made;
        const TypeInfo* Type;
        const nlohmann::json* Json;
        std::string Path;
    };

    GameObject* BuildObject(const nlohmann::json& json, GameObject* parent, const std::string& path,
                            int level);
    GameObject* PlaceTemplate(const nlohmann::json& json, const std::string& path, int level);
    void ApplyObjectFields(GameObject& o, const nlohmann::json& json, const std::string& path);
    void AddComponents(GameObject& o, const nlohmann::json& json, const std::string& path);
    void AddChildren(GameObject& o, const nlohmann::json& json, const std::string& path, int level);
    /// Destroys what the refused Build made and forgets its components and ids.
    void Discard(std::size_t pendingBefore);
    void Problem(const std::string& path, std::string_view field, std::string_view text);

    std::string _file;
    int _base = 0;
    int _deepest = 0;
    bool _tooDeep = false;
    GameObject* _root = nullptr;  // of the Build under way
    std::unordered_map<std::string, ObjRef<GameObject>> _ids;
    std::vector<Pending> _pending;
};

}  // namespace engine::detail
