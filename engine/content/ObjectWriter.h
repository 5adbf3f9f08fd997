#pragma once
/// Writes an object tree in the object file format that templates are read from (see
/// content/README.md), for tools and dumps: reading the text back as a template gives the same
/// objects, components, field values and references inside the tree.
#include "engine/scene/GameObject.h"

#include <string>

namespace engine {

/// The tree of `root` as JSON text (`indent` spaces per level, -1 for one line). Objects that
/// components of the tree reference get an "id"; values at their defaults (tag "Untagged",
/// layer 0, active, no offset, no turn, unit scale) are left out. Components of unregistered
/// classes are written as {"$type": name} without fields.
std::string WriteObjectTree(const GameObject& root, int indent = 2);

}  // namespace engine
