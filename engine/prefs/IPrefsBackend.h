#pragma once
/// Where PlayerPrefs keeps its values between runs: loads every entry once, then applies each save's
/// changes as one atomic step.
#include "engine/prefs/PrefsValue.h"

#include <string>

namespace engine {

class IPrefsBackend {
public:
    virtual ~IPrefsBackend() = default;

    /// Every entry in the store, into `out`. False when the store could not be read (locked by
    /// another program, an I/O error): `problem` is the line to log, and `out` stays empty, which
    /// says nothing about what the store holds. Calling it again retries.
    virtual bool TryLoad(PrefsMap& out, std::string& problem) = 0;
    /// Every entry in the store. A store that cannot be read logs one line and gives an empty map.
    PrefsMap Load();
    /// Applies all the changes or none of them. On failure: one error line, false, and the stored
    /// data stays as the previous successful save left it.
    virtual bool Save(const PrefsChanges& changes) = 0;
};

}  // namespace engine
