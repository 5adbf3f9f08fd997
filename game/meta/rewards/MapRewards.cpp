/*
 * Moves the game to another map and describes that map for display. The descriptive methods fall
 * back to empty values without a config, while GiveReward and Has also report the gap, once per
 * reward object.
 */
#include "game/meta/rewards/MapRewards.h"

#include "engine/scene/SceneManager.h"
#include "game/frame/Facade.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/scenesave/SceneSaveManager.h"

namespace game {

std::string ChangeMap::ItemId() const {
    const MapConfig* config = Config.Get();
    return config ? config->SceneName : std::string();
}

std::vector<std::string> ChangeMap::Titles() const {
    const MapConfig* config = Config.Get();
    return {config ? config->Title : std::string()};
}

std::vector<engine::Sprite> ChangeMap::Icons() const {
    const MapConfig* config = Config.Get();
    return {config ? config->Icon : engine::Sprite{}};
}

void ChangeMap::GiveReward() {
    const MapConfig* config = Config.Get();
    if (!config) {
        ReportOnce("config is null");
        return;
    }
    // The save is asked for before the load, while the scene to be saved is still the running one.
    SceneSaveManager::TrySaveScene();
    ProxyAnalytics::MapStart(config->Title);
    engine::SceneManager::LoadScene(config->SceneName);
}

bool ChangeMap::Has() const {
    const MapConfig* config = Config.Get();
    if (!config) ReportOnce("config is null");
    const auto& shared = Facade::SharedData;
    // Compares addresses, so only the very same config asset counts; without shared data no map is
    // current.
    return config && shared && shared->CurrentMapConfig == config;
}

}  // namespace game
