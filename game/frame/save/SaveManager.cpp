#include "game/frame/save/SaveManager.h"

#include "game/frame/save/GameStateManager.h"

namespace game {

bool SaveManager::SaveGameState() {
    return SaveToPlayerPrefs(GameStateManager::GameState(), GameStateKey);
}

}  // namespace game
