/*
 * Loads copy one in-memory map out and saves edit it in place; the failure switches are tested
 * before the map is touched, so a refused save applies nothing.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

#include "engine/core/Log.h"

namespace engine {

bool MemoryPrefsBackend::TryLoad(PrefsMap& out, std::string& problem) {
    ++_loadCount;
    if (_failLoads) {
        problem = "Preferences store in memory could not be opened: simulated lock";
        return false;
    }
    out = _saved;
    return true;
}

bool MemoryPrefsBackend::Save(const PrefsChanges& changes) {
    if (_failSaves || _failLoads) {
        Log::Error("Preferences could not be saved to memory: {}",
                   _failLoads ? "simulated lock" : "simulated disk error");
        return false;
    }
    // Clearing comes first so that values set after a DeleteAll survive it.
    if (changes.ClearAll) _saved.clear();
    for (const PrefsChange& change : changes.Entries) {
        // A null Value deletes; deleting an absent key is a no-op, not a failure.
        if (change.Value)
            _saved.insert_or_assign(*change.Key, *change.Value);
        else if (auto it = _saved.find(*change.Key); it != _saved.end())
            _saved.erase(it);
    }
    ++_saveCount;
    return true;
}

}  // namespace engine
