/*
 * Turns an entity world into JSON by walking entity ids and, for each live one, asking the pools
 * in order whether they hold it. Each hit adds one component name and one fields value, so the two
 * arrays stay parallel. The type registry decides both: a registered type gives its own name and
 * reflected fields, others fall back to a shortened C++ name.
 */
#include "engine/app/EntityDump.h"

#include "engine/app/DumpFields.h"
#include "engine/ecs/EcsWorld.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <string_view>

namespace engine {
namespace {

// "game::RefComponent<game::Player>" -> "RefComponent<Player>": every qualifier goes, also
// inside template arguments, so names read like the game's own.
std::string WithoutNamespaces(std::string name) {
    // This goes first because its closing bracket is no identifier character: the loop below would
    // move wordStart past it and leave the text in.
    static constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    for (size_t at = name.find(kAnonymous); at != std::string::npos; at = name.find(kAnonymous, at))
        name.erase(at, kAnonymous.size());
    std::string out;
    out.reserve(name.size());
    size_t wordStart = 0;  // where the identifier being copied began in `out`
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // For "game::RefComponent<game::Player>" the first "::" cuts back to 0; after '<'
            // wordStart is 13, so the second drops only the inner "game".
            out.erase(wordStart);
            ++i;
            continue;
        }
        const bool word = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        // The +1 counts the character pushed next, so wordStart never lies beyond the end of `out`
        // when erase uses it.
        if (!word) wordStart = out.size() + 1;
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::string EntityComponentName(const IEcsPool& pool) {
    if (const TypeInfo* type = TypeRegistry::Instance().FindByType(pool.GetComponentType()))
        return type->Name();
    return WithoutNamespaces(pool.GetTypeName());
}

nlohmann::ordered_json DumpEntities(const EcsWorld& world) {
    using nlohmann::ordered_json;
    ordered_json entities = ordered_json::array();
    if (!world.IsAlive()) return entities;
    for (int id = 0; id < world.GetEntitiesCount(); ++id) {
        if (!world.IsEntityAlive(id)) continue;
        ordered_json components = ordered_json::array();
        ordered_json fields = ordered_json::array();
        for (int p = 0; p < world.GetPoolsCount(); ++p) {
            const IEcsPool& pool = world.GetPoolById(p);
            if (!pool.Has(id)) continue;
            components.push_back(EntityComponentName(pool));
            const TypeInfo* type = TypeRegistry::Instance().FindByType(pool.GetComponentType());
            if (type)
                fields.push_back(DumpFields(type, pool.GetRaw(id)));
            else if (pool.IsTag())
                fields.push_back(ordered_json::object());  // nothing to write, and nothing unknown
            else
                fields.push_back(nullptr);
        }
        ordered_json entry;
        entry["id"] = id;
        entry["generation"] = world.GetEntityGen(id);
        entry["components"] = std::move(components);
        entry["fields"] = std::move(fields);
        entities.push_back(std::move(entry));
    }
    return entities;
}

}  // namespace engine
