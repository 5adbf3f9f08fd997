#pragma once
/// `sandbox --validate-content`: reads everything under the content root the way the game would
/// and runs every Validate hook, so broken content fails a build instead of a play session.

namespace engine {

struct ContentCheck {
    int Files = 0;         ///< .json files looked at
    int Problems = 0;      ///< error and warning lines logged while loading
    int FailedChecks = 0;  ///< Validate hooks that returned false
    bool Ok() const { return Problems == 0 && FailedChecks == 0; }
};

/// Loads the scene list, every configuration asset, template and scene under the content root
/// (scenes as inert trees that are destroyed again, so nothing wakes) and runs the Validate
/// hook of every asset and every component. Each problem is logged as it is found.
ContentCheck ValidateContent();

}  // namespace engine
