/*
 * Builds the groups in one pass over the engine's saveables, with a map from object to result
 * index so that an object gets a single group.
 */
#include "game/world/scenesave/SaveableGroups.h"

#include "engine/scene/SceneManager.h"

#include <unordered_map>

namespace game {

std::vector<SaveableGroup> CollectSaveableGroups() {
    std::vector<SaveableGroup> groups;
    std::unordered_map<const engine::GameObject*, size_t> indexOf;
    const engine::Scene* kept = engine::SceneManager::KeptScene();
    for (ISaveable* saveable : engine::Object::FindObjectsOfType<ISaveable>()) {
        const auto* component = dynamic_cast<engine::Component*>(saveable);
        engine::GameObject* object = component ? component->GetGameObject() : nullptr;
        if (!object || object->GetScene() == kept) continue;
        // An existing index is kept: for components of objects A, B, A, the third finds 0 and
        // joins A's group.
        auto [at, added] = indexOf.try_emplace(object, groups.size());
        if (added) groups.push_back({object, {}});
        groups[at->second].Saveables.push_back(saveable);
    }
    return groups;
}

}  // namespace game
