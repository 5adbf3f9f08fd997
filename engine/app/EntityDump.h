#pragma once
/// The entity part of the scene dump: each live entity of a world with its id, generation, the
/// names of its component types (in pool order) and their fields.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

class EcsWorld;
class IEcsPool;

/// The name the dump gives a pool's component type: its registered name, else its C++ name
/// without namespaces ("RefComponent<Player>").
std::string EntityComponentName(const IEcsPool& pool);

/// Every live entity as {"id", "generation", "components": [names], "fields": [per component:
/// its fields, {} for a tag, null for an unregistered type with data]}; an empty array for a
/// destroyed world.
nlohmann::ordered_json DumpEntities(const EcsWorld& world);

}  // namespace engine
