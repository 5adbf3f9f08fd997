#pragma once
/// JSON of entity handles held in reflected fields, for dumps of what runs:
///   EcsPackedEntityWithWorld   {"id": N, "generation": G} while it unpacks, else the same with
///                              "alive": false (entity deleted, slot reused, world gone)
///   EcsPackedEntity            {"id": N, "generation": G} (it names no world to test against)
/// Content cannot name a live entity: reading one logs a warning and keeps the handle as it was.

namespace engine {

/// Registers both codecs; RegisterContentTypes calls it.
void RegisterEcsPackedEntityCodecs();

}  // namespace engine
