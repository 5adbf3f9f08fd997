#include "game/frame/save/SaveManager.h"

#include "game/frame/save/GameStateManager.h"

namespace game {

bool SaveManager::SaveGameState() {
    // A refusal was logged once where it was decided; every later occasion stays quiet.
    if (!GameStateManager::BeforeSave()) return false;
    return SaveToPlayerPrefs(GameStateManager::GameState(), GameStateKey);
}

}  // namespace game
