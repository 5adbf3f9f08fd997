#pragma once
/// A backend that keeps its "disk" in memory, for tests: they can read what was saved, count saves
/// and make loads or saves fail.
#include "engine/prefs/IPrefsBackend.h"

#include <string>

namespace engine {

class MemoryPrefsBackend final : public IPrefsBackend {
public:
    MemoryPrefsBackend() = default;
    /// Starts as if these entries had been saved by an earlier run.
    explicit MemoryPrefsBackend(PrefsMap saved) : _saved(std::move(saved)) {}

    bool TryLoad(PrefsMap& out, std::string& problem) override;
    bool Save(const PrefsChanges& changes) override;

    /// What the last successful save left in the store.
    const PrefsMap& Saved() const { return _saved; }
    /// Successful saves so far.
    int SaveCount() const { return _saveCount; }
    /// While true every save fails as a disk error would: one error line, false, nothing kept.
    void SetFailSaves(bool fail) { _failSaves = fail; }
    /// While true every load fails as a store locked by another program would; saves fail too,
    /// since such a store lets no writer in either.
    void SetFailLoads(bool fail) { _failLoads = fail; }
    /// Loads tried so far, failed ones included.
    int LoadCount() const { return _loadCount; }

private:
    PrefsMap _saved;
    int _saveCount = 0;
    bool _failSaves = false;
    bool _failLoads = false;
    int _loadCount = 0;
};

}  // namespace engine
