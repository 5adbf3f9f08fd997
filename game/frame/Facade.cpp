/*
 * Gives game code a single access point to settings, saved state, catalogue and UI by forwarding
 * each call to the class that holds them.
 */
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

const std::vector<engine::ObjRef<ContentComponent>>& Facade::AllContentComponents() {
    // The method returns a reference, so the empty fallback has to outlive the call.
    static const std::vector<engine::ObjRef<ContentComponent>> none;
    const ContentsConfig* contents = Settings().ContentsConfig.Get();
    return contents ? contents->AllObjects : none;
}

const std::map<std::string, engine::ObjRef<ContentComponent>, std::less<>>&
Facade::AllContentComponentsDictionary() {
    return AssetsManager::ContentComponents();
}

const std::map<std::string, RarityInfo, std::less<>>& Facade::RarityDictionary() {
    return AssetsManager::Rarities();
}

UIMain* Facade::UI() {
    // Can be null, so callers test it before use, as WeaponsHudSystem::Run does.
    return UIMain::Instance();
}

}  // namespace game
