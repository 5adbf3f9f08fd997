/*
 * Loads preferences through TryLoad, logging a failure and returning whatever values it filled in.
 */
#include "engine/prefs/IPrefsBackend.h"

#include "engine/core/Log.h"

namespace engine {

PrefsMap IPrefsBackend::Load() {
    PrefsMap values;
    std::string problem;
    if (!TryLoad(values, problem)) Log::Error("{}", problem);
    return values;
}

}  // namespace engine
