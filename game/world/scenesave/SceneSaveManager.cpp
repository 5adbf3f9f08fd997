/*
 * Keeps the map snapshots and carries them between the game state and the running scene. Saving
 * goes from TrySaveScene through the replaceable TakeSnapshot step to StoreSnapshot, which checks
 * the map's settings and passes the result of SaveScene to AddSave. Continuing goes from
 * LoadScene, which adds a one-time listener and sets the pending flag, to OnSceneLoaded, which
 * clears both and restores a snapshot if there is one. The flag, step and token are static, shared
 * by all instances.
 */
#include "game/world/scenesave/SceneSaveManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/settings/MapsConfig.h"
#include "game/frame/utils/Culture.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/TimeManager.h"
#include "game/world/scenesave/SaveableGroups.h"
#include "game/world/scenesave/SceneRestore.h"

#include <algorithm>

namespace game {

std::function<void()> SceneSaveManager::TakeSnapshot = &SceneSaveManager::StoreSnapshot;

void SceneSaveManager::AddSave(SceneSaveData save) {
    auto same = std::find_if(saves.begin(), saves.end(),
                             [&](const SceneSaveData& s) { return s.sceneName == save.sceneName; });
    if (same != saves.end()) saves.erase(same);
    // The new snapshot goes last, so saving A again in a list of A, B gives B, A.
    saves.push_back(std::move(save));
}

bool SceneSaveManager::HasSave(std::string_view sceneName) const {
    return GetSave(sceneName) != nullptr;
}

// The result points into the saves vector, so adding or removing snapshots can invalidate it.
const SceneSaveData* SceneSaveManager::GetSave(std::string_view sceneName) const {
    for (const SceneSaveData& save : saves)
        if (save.sceneName == sceneName) return &save;
    return nullptr;
}

void SceneSaveManager::RemoveOldSaves() {
    const std::string version = engine::Application::Version();
    // Versions are compared for equality only, so snapshots from newer versions go as well as
    // older ones.
    std::erase_if(saves, [&](const SceneSaveData& s) { return s.gameVersion != version; });
}

bool SceneSaveManager::TrySaveScene() {
    if (_restorePending) return false;
    if (TakeSnapshot) TakeSnapshot();
    // True does not mean that a snapshot was stored: StoreSnapshot may have turned the map down,
    // or the step may be empty.
    return true;
}

void SceneSaveManager::StoreSnapshot() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active) return;
    const MapsConfig* maps = Facade::Settings().MapsConfig.Get();
    const MapConfig* map = maps ? maps->FindBySceneName(active->Name()) : nullptr;
    if (!map || !map->AllowSceneSave) return;
    Facade::State().SceneSaves.AddSave(SaveScene());
}

SceneSaveData SceneSaveManager::SaveScene() {
    SceneSaveData save;
    save.saveName = FormatShortDateTime(
        TimeManager::UnixTimeStampToDateTime(static_cast<double>(TimeManager::Timestamp())));
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    save.sceneName = active ? active->Name() : std::string();
    save.gameVersion = engine::Application::Version();
    for (const SaveableGroup& group : CollectSaveableGroups()) {
        // An object's components all write into this one dictionary, so their keys must not clash.
        // A group that writes nothing still gets an entry, which keeps its object from being
        // destroyed on restore.
        ObjectSaveData& entry = save.objectDatas.emplace_back();
        entry.name = Helper::GetPathInScene(group.Object);
        for (ISaveable* saveable : group.Saveables) saveable->Save(entry.data);
    }
    return save;
}

void SceneSaveManager::LoadScene(const std::string& sceneName) {
    // Checked before anything is changed; otherwise the pending flag would be set with no load to
    // clear it, and TrySaveScene would keep refusing.
    if (!engine::SceneManager::HasScene(sceneName)) {
        engine::Log::Error("SceneSaveManager: there is no scene " + sceneName + " to continue");
        return;
    }
    // A second call before the first load has finished replaces the listener, so the restore is
    // not run twice.
    if (_sceneLoadedToken != 0) engine::SceneManager::SceneLoaded.Remove(_sceneLoadedToken);
    _sceneLoadedToken = engine::SceneManager::SceneLoaded.Add(&SceneSaveManager::OnSceneLoaded);
    MarkRestorePending();
    engine::SceneManager::LoadScene(sceneName);
}

void SceneSaveManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    engine::SceneManager::SceneLoaded.Remove(_sceneLoadedToken);
    _sceneLoadedToken = 0;
    // Cleared even when no snapshot is found, so that saving can go on in this scene.
    RestoreDone();
    const SceneSaveData* save = scene ? Facade::State().SceneSaves.GetSave(scene->Name()) : nullptr;
    if (save) RestoreSnapshot(*save);
}

void SceneSaveManager::ResetStatics() {
    _restorePending = false;
    TakeSnapshot = &SceneSaveManager::StoreSnapshot;
    if (_sceneLoadedToken != 0) engine::SceneManager::SceneLoaded.Remove(_sceneLoadedToken);
    _sceneLoadedToken = 0;
}

}  // namespace game
