#pragma once
/// Reflected fields as the scene dump writes them: the reflection's JSON writer, references to
/// scene objects by hierarchy path ({"$obj": "Room/Lamp"}, "$comp" naming a component), and
/// null for a field nothing can write. Kept apart so the object and entity parts share it.
#include "engine/reflect/TypeRegistry.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// The declared fields of `object` (most-derived address of `type`) as a JSON object; null
/// when `type` is null (an unregistered type, whose fields nobody declared).
nlohmann::ordered_json DumpFields(const TypeInfo* type, const void* object);

}  // namespace engine
