#pragma once
/// Where PlayerPrefs keeps its values between runs: loads every entry once, then applies each save's
/// changes as one atomic step.
#include "engine/prefs/PrefsValue.h"

namespace engine {

class IPrefsBackend {
public:
    virtual ~IPrefsBackend() = default;

    /// Every entry in the store. A store that cannot be read logs one line and gives an empty map.
    virtual PrefsMap Load() = 0;
    /// Applies all the changes or none of them. On failure: one error line, false, and the stored
    /// data stays as the previous successful save left it.
    virtual bool Save(const PrefsChanges& changes) = 0;
};

}  // namespace engine
