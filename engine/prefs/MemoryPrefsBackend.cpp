#include "engine/prefs/MemoryPrefsBackend.h"

#include "engine/core/Log.h"

namespace engine {

bool MemoryPrefsBackend::Save(const PrefsChanges& changes) {
    if (_failSaves) {
        Log::Error("Preferences could not be saved to memory: simulated disk error");
        return false;
    }
    if (changes.ClearAll) _saved.clear();
    for (const PrefsChange& change : changes.Entries) {
        if (change.Value)
            _saved.insert_or_assign(*change.Key, *change.Value);
        else if (auto it = _saved.find(*change.Key); it != _saved.end())
            _saved.erase(it);
    }
    ++_saveCount;
    return true;
}

}  // namespace engine
