#pragma once
/// A backend that keeps its "disk" in memory, for tests: they can read what was saved, count saves
/// and make saves fail.
#include "engine/prefs/IPrefsBackend.h"

#include <string>

namespace engine {

class MemoryPrefsBackend final : public IPrefsBackend {
public:
    MemoryPrefsBackend() = default;
    /// Starts as if these entries had been saved by an earlier run.
    explicit MemoryPrefsBackend(PrefsMap saved) : _saved(std::move(saved)) {}

    PrefsMap Load() override { return _saved; }
    bool Save(const PrefsChanges& changes) override;

    /// What the last successful save left in the store.
    const PrefsMap& Saved() const { return _saved; }
    /// Successful saves so far.
    int SaveCount() const { return _saveCount; }
    /// While true every save fails as a disk error would: one error line, false, nothing kept.
    void SetFailSaves(bool fail) { _failSaves = fail; }

private:
    PrefsMap _saved;
    int _saveCount = 0;
    bool _failSaves = false;
};

}  // namespace engine
