#pragma once
/// The saveable objects of the loaded scenes as scene saves see them: every active scene component
/// implementing ISaveable, in the engine's order of active components, grouped by object.
#include "engine/scene/GameObject.h"
#include "game/world/catalogue/ISaveable.h"

#include <vector>

namespace game {

struct SaveableGroup {
    engine::GameObject* Object = nullptr;
    std::vector<ISaveable*> Saveables;  ///< in the object's component order
};

/// Groups in order of their object's first appearance; kept objects are no part of a scene.
std::vector<SaveableGroup> CollectSaveableGroups();

}  // namespace game
