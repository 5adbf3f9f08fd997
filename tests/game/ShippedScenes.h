#pragma once
// The content the game ships, read as the program reads it: its tables, its systems and its scenes.
#include "engine/content/Content.h"
#include "engine/scene/SceneManager.h"
#include "game/GameModule.h"
#include "game/GameSystems.h"

#include <string>

namespace game::test {

/// Points the content root at the shipped content and installs its systems, tables and scenes.
inline void UseShippedScenes() {
    RegisterGameSystems();
    engine::SceneManager::ClearSources();
    engine::Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    LoadContentTables();
    engine::Content::InstallScenes();
}

}  // namespace game::test
