#pragma once
/// A JSON picture of every live object (kept objects, then each loaded scene in hierarchy order):
/// name, path, scene, activity, layer, tag, world position, rotation (Euler degrees), lossy scale
/// and component type names. Used by `sandbox --dump-scene` and by tests.
#include <string>

namespace engine {

/// The dump as indented JSON text.
std::string SceneDumpText();
/// Writes the dump; false (with an error line) when the file cannot be written.
bool WriteSceneDump(const std::string& path);

}  // namespace engine
