/*
 * Registers how entity handles are read from and written to JSON. Reading only warns and leaves
 * the handle untouched; writing goes through one shared helper, so both handle types have the same
 * basic form.
 */
#include "engine/ecs/EcsPackedEntityCodec.h"

#include "engine/ecs/EcsPackedEntity.h"
#include "engine/ecs/EcsWorld.h"
#include "engine/reflect/CustomLeaf.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;

constexpr const char* kNotFromContent = "is an entity handle, which content cannot set; left as it was";

void WriteIdAndGeneration(int id, int16_t gen, ojson& out) {
    // Replaces whatever the output held; the ordered JSON type then keeps the keys in insertion
    // order.
    out = ojson::object();
    out["id"] = id;
    out["generation"] = gen;
}

}  // namespace

void RegisterEcsPackedEntityCodecs() {
    RegisterCustomLeafCodec<EcsPackedEntity>(
        "EcsPackedEntity",
        [](const nlohmann::json&, EcsPackedEntity&, CustomLeafReader& reader) {
            reader.Warning(kNotFromContent);
        },
        [](const EcsPackedEntity& packed, ojson& out, const WriteOptions&) {
            WriteIdAndGeneration(packed.Id, packed.Gen, out);
        });
    RegisterCustomLeafCodec<EcsPackedEntityWithWorld>(
        "EcsPackedEntityWithWorld",
        [](const nlohmann::json&, EcsPackedEntityWithWorld&, CustomLeafReader& reader) {
            reader.Warning(kNotFromContent);
        },
        [](const EcsPackedEntityWithWorld& packed, ojson& out, const WriteOptions&) {
            WriteIdAndGeneration(packed.Id, packed.Gen, out);
            std::shared_ptr<EcsWorld> world;
            int entity = 0;
            // Unpack is called only for its result. The key is written just for a dead handle, so
            // its absence means the entity was alive at the time of writing.
            if (!packed.Unpack(world, entity)) out["alive"] = false;
        });
}

}  // namespace engine
