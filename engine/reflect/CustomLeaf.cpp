/*
 * Keeps one process-wide table from a type's id to its JSON codec, filled by registration and
 * searched by exact type.
 */
#include "engine/reflect/CustomLeaf.h"

#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {
std::unordered_map<std::type_index, CustomLeafCodec>& Codecs() {
    // Built on first use, so a registration made during static initialisation still finds a
    // constructed map.
    static std::unordered_map<std::type_index, CustomLeafCodec> codecs;
    return codecs;
}
}  // namespace

void RegisterCustomLeafCodec(const std::type_info& type, CustomLeafCodec codec) {
    if (!codec.Read || !codec.Write)
        throw std::logic_error("custom leaf codec " + codec.Name + " needs Read and Write");
    Codecs().insert_or_assign(std::type_index(type), std::move(codec));
}

const CustomLeafCodec* FindCustomLeafCodec(const std::type_info& type) {
    auto it = Codecs().find(type);
    return it == Codecs().end() ? nullptr : &it->second;
}

}  // namespace engine
