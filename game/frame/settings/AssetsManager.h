#pragma once
/// Loads the root settings asset by name, once, and keeps it for the process.
#include "game/frame/settings/GameSettings.h"

#include <memory>

namespace game {

class AssetsManager {
public:
    static constexpr const char* SettingsName = "GameSettings";
    /// The settings asset; a missing or broken asset gives (after one error line) a settings object
    /// with its start values, so the game still runs.
    static GameSettings& Settings();
    /// Forgets what was loaded (tests, or a new content root).
    static void Reset();

private:
    static inline std::shared_ptr<GameSettings> _settings;
};

}  // namespace game
