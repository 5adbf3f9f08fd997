#pragma once
/// The game state's list of map snapshots (at most one per scene name), the snapshot of the running
/// scene that the auto-save takes before it writes the game state, and the restore of a snapshot
/// into its freshly loaded scene when a saved map is continued.
#include "engine/scene/SceneManager.h"
#include "game/world/scenesave/SceneSaveData.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SceneSaveManager {
public:
    std::vector<SceneSaveData> saves;

    std::vector<SceneSaveData>& Saves() { return saves; }
    /// Replaces the first snapshot of the same scene name (if any) by appending `save`.
    void AddSave(SceneSaveData save);
    bool HasSave(std::string_view sceneName) const;
    /// The first snapshot of that scene, or null.
    const SceneSaveData* GetSave(std::string_view sceneName) const;
    /// Drops every snapshot taken by another application version (run once, after loading).
    void RemoveOldSaves();

    /// The auto-save's scene step. A no-op while a restore is pending, so that the freshly loaded
    /// scene never replaces the snapshot the restore is about to read. True when it ran the
    /// snapshot step.
    static bool TrySaveScene();
    /// The snapshot step TrySaveScene runs: StoreSnapshot unless something else was put here
    /// (empty: no snapshot).
    static std::function<void()> TakeSnapshot;
    /// When the running scene's map is in MapsConfig with AllowSceneSave, adds SaveScene() to the
    /// game state's SceneSaves; nothing is written to the store.
    static void StoreSnapshot();
    /// The snapshot of the running scene: every active saveable component of the loaded scenes,
    /// grouped by object in order of first appearance, each group written into one entry.
    static SceneSaveData SaveScene();
    /// Loads the scene (replacing the running one) and restores its snapshot once its objects woke,
    /// before any start. An unknown scene changes nothing.
    static void LoadScene(const std::string& sceneName);
    /// The restore: matched objects load their entries, unmatched entries become catalogue
    /// copies, and live saveable objects the snapshot does not hold are destroyed at once.
    static void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);

    /// Set when a saved map is loaded to be restored; cleared once the restore has read its
    /// snapshot. Main loop only.
    static void MarkRestorePending() { _restorePending = true; }
    static void RestoreDone() { _restorePending = false; }
    static bool IsRestorePending() { return _restorePending; }
    /// Back to a new process's state (tests).
    static void ResetStatics();

    template <class V>
    void Visit(V& v) {
        v("saves", saves);
    }
    friend bool operator==(const SceneSaveManager&, const SceneSaveManager&) = default;

private:
    static inline bool _restorePending = false;
    static inline engine::ListenerList<engine::Scene*, engine::LoadSceneMode>::Token _sceneLoadedToken = 0;
};

}  // namespace game
