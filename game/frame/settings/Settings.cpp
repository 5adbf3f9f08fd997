#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/settings/AssetsManager.h"

namespace game {

GameSettings& AssetsManager::Settings() {
    if (!_settings) {
        _settings = engine::Content::Load<GameSettings>(SettingsName);
        if (!_settings) _settings = std::make_shared<GameSettings>();  // Content logged why
    }
    return *_settings;
}

void AssetsManager::Reset() { _settings.reset(); }

MapConfig* MapsConfig::FindBySceneName(const std::string& sceneName) const {
    for (const auto& map : Maps)
        if (map && map->SceneName == sceneName) return map.Get();
    return nullptr;
}

MapConfig* MapsConfig::GetCurrentMapConfig() const {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const std::string name = active ? active->Name() : std::string();
    MapConfig* map = FindBySceneName(name);
    if (!map) engine::Log::Error("Not found mapConfig. SceneName = " + name);
    return map;
}

std::string MapsConfig::GetCurrentSceneTitle() const {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    MapConfig* map = active ? FindBySceneName(active->Name()) : nullptr;
    return map ? map->Title : std::string("unknown");
}

}  // namespace game
