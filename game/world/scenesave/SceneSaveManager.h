#pragma once
/// The game state's list of map snapshots (at most one per scene name) and the scene-save step
/// the auto-save runs before it writes the game state.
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
    /// The snapshot step TrySaveScene runs. Taking snapshots of placed objects arrives with the
    /// placing feature, which sets this; while it is empty no snapshot is stored.
    static inline std::function<void()> TakeSnapshot;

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
};

}  // namespace game
