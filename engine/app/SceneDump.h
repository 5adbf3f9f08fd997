#pragma once
/// A JSON picture of what runs, for `sandbox --dump-scene` and for tests:
/// - "activeScene", "scenes";
/// - "objects": every live object (kept objects, then each loaded scene in hierarchy order) with
///   name, path, scene, activity, layer, tag, world position, rotation (Euler degrees), lossy
///   scale, "components" (type names), "fields" (per component, in the same order: its reflected
///   fields, references as {"$obj": hierarchy path}; null for an unregistered type) and, on UI
///   objects (on or under a canvas), "screenRect" [x, y, width, height]: the screen-pixel bounds
///   the pointer hits, from the bottom left (null under a world-space canvas);
/// - "entities": the running scene's entity world (see EntityDump.h), empty when there is none.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class EcsWorld;

/// The dump as indented JSON text.
std::string SceneDumpText();
/// Writes the dump; false (with an error line) when the file cannot be written.
bool WriteSceneDump(const std::string& path);

/// Where the dump finds the running scene's entity world: the engine knows no scene world of
/// its own, so the game installs this. No provider, or one that gives null, dumps no entities.
void SetSceneDumpWorldProvider(std::function<std::shared_ptr<EcsWorld>()> provider);

}  // namespace engine
