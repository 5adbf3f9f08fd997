#include "game/frame/Facade.h"

#include "game/frame/save/GameStateManager.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/ui/UIMain.h"

namespace game {

GameSettings& Facade::Settings() {
    return AssetsManager::Settings();
}

GameState& Facade::State() {
    return GameStateManager::GameState();
}

const std::map<std::string, RarityInfo, std::less<>>& Facade::RarityDictionary() {
    return AssetsManager::Rarities();
}

UIMain* Facade::UI() {
    return UIMain::Instance();
}

}  // namespace game
