/*
 * Matches a snapshot's entries with the live saveable objects by scene path and loads each entry's
 * data into its match. An entry without a match goes to RestoreAsCopy, which looks up a catalogue
 * template and loads the entry into an instance of it. What is left in the live list at the end is
 * destroyed.
 */
#include "game/world/scenesave/SceneRestore.h"

#include "engine/content/Instantiate.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/Facade.h"
#include "game/frame/utils/Helper.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/scenesave/SaveableGroups.h"

#include <algorithm>
#include <list>
#include <string>

namespace game {

namespace {

struct LiveGroup {
    SaveableGroup Group;
    std::string Path;
};

bool LoadAll(const std::vector<ISaveable*>& saveables, const ObjectSaveDictionary& data) {
    bool read = true;
    // Load stands before the && so that it runs for every component; the other way round, the
    // first failure would skip the rest.
    for (ISaveable* saveable : saveables) read = saveable->Load(data) && read;
    return read;
}

// Empty references and templates without data are passed over, and the first template with a
// matching id wins.
const ContentComponent* CatalogueTemplate(const std::string& id) {
    for (const engine::ObjRef<ContentComponent>& entry : Facade::AllContentComponents()) {
        const ContentComponent* content = entry.Get();
        const ContentData* data = content ? content->_contentData.get() : nullptr;
        if (data && data->GetId() == id) return content;
    }
    return nullptr;
}

void RestoreAsCopy(const ObjectSaveData& entry) {
    const std::string* id = entry.data.Find("ID");
    const ContentComponent* source = id ? CatalogueTemplate(*id) : nullptr;
    if (!source) return;
    engine::GameObject* copy = engine::Instantiate(source->GetGameObject());
    if (!copy) return;
    if (!LoadAll(copy->GetComponents<ISaveable>(), entry.data)) engine::Object::DestroyImmediate(copy);
}

}  // namespace

void RestoreSnapshot(const SceneSaveData& save) {
    std::list<LiveGroup> live;
    // Objects and paths are gathered before any entry loads, so copies made below are neither
    // matched nor destroyed, and a path changed by loading does not affect matching.
    for (SaveableGroup& group : CollectSaveableGroups()) {
        std::string path = Helper::GetPathInScene(group.Object);
        live.push_back({std::move(group), std::move(path)});
    }
    for (const ObjectSaveData& entry : save.objectDatas) {
        auto match =
            std::find_if(live.begin(), live.end(), [&](const LiveGroup& g) { return g.Path == entry.name; });
        if (match == live.end()) {
            RestoreAsCopy(entry);
            continue;
        }
        // An entry it cannot read leaves the object where it stands; the object is still the
        // snapshot's, so it is not destroyed below.
        LoadAll(match->Group.Saveables, entry.data);
        // With two live objects at /Chair and three such entries, the first two entries take one
        // object each and the third becomes a copy.
        live.erase(match);
    }
    // By handle: destroying an object takes its children along, which may be later groups.
    std::vector<engine::ObjRef<engine::GameObject>> unmatched;
    for (const LiveGroup& group : live) unmatched.emplace_back(group.Group.Object);
    for (const auto& object : unmatched)
        if (engine::GameObject* still = object.Get()) engine::Object::DestroyImmediate(still);
}

}  // namespace game
