#include "engine/app/DumpFields.h"

#include "engine/reflect/Json.h"

namespace engine {

nlohmann::ordered_json DumpFields(const TypeInfo* type, const void* object) {
    if (!type || !object) return nullptr;
    WriteOptions options;
    // No id table: object references fall back to hierarchy paths, which a reader can match
    // against the objects' "path".
    options.User = nullptr;
    options.UnwritableAsNull = true;
    return ToJson(*type, object, options);
}

}  // namespace engine
