#pragma once
/// A map's snapshot of what the player built, as stored in the game state: one object entry per
/// saved scene object, holding what its saveable components wrote.
#include "game/frame/save/AdvDictionary.h"

#include <string>
#include <vector>

namespace game {

/// One saved scene object: its path in the scene ("/Parent/Chair") and its components' data.
struct ObjectSaveData {
    std::string name;
    AdvDictionary<std::string, std::string> data;

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("data", data);
    }
    friend bool operator==(const ObjectSaveData&, const ObjectSaveData&) = default;
};

/// The snapshot of one scene, stamped with when it was taken and by which game version.
struct SceneSaveData {
    std::string saveName;  ///< local date and time of the snapshot, as map selection shows it
    std::string sceneName;
    std::string gameVersion;  ///< the application version that took it
    std::vector<ObjectSaveData> objectDatas;

    template <class V>
    void Visit(V& v) {
        v("saveName", saveName);
        v("sceneName", sceneName);
        v("gameVersion", gameVersion);
        v("objectDatas", objectDatas);
    }
    friend bool operator==(const SceneSaveData&, const SceneSaveData&) = default;
};

}  // namespace game
