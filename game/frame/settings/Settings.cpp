/*
 * Fills the process-wide configuration caches on demand and answers the lookups built on them. The
 * caches follow one pattern: a null pointer means not built yet, the first call loads or indexes,
 * and later calls return a reference to the same object. Rarities and ContentComponents start from
 * Settings, so asking for either may load the settings asset first. The map lookups cache nothing:
 * they read the active scene's name at each call, so their answer changes with the scene.
 */
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/settings/AssetsManager.h"

namespace game {
namespace {

// Gives an empty name when no scene is active, so the callers need no null check of their own.
std::string ActiveSceneName() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active ? active->Name() : std::string();
}

}  // namespace

GameSettings& AssetsManager::Settings() {
    if (!_settings) {
        _settings = engine::Content::Load<GameSettings>(SettingsName);
        // The fallback goes into the cache as well, which keeps a failed load from being tried
        // again at each call.
        if (!_settings) _settings = std::make_shared<GameSettings>();  // Content logged why
    }
    return *_settings;
}

const std::vector<std::shared_ptr<WeaponConfig>>& AssetsManager::WeaponConfigs() {
    // The pointer, not the list's size, tells whether loading has run: a folder without weapons is
    // cached as an empty list and not read again.
    if (!_weaponConfigs)
        _weaponConfigs = std::make_unique<std::vector<std::shared_ptr<WeaponConfig>>>(
            engine::Content::LoadAll<WeaponConfig>(WeaponsFolder));
    return *_weaponConfigs;
}

const AssetsManager::ItemConfigMap& AssetsManager::ItemConfigs() {
    if (!_itemConfigs) {
        _itemConfigs = std::make_unique<ItemConfigMap>();
        for (std::shared_ptr<ItemConfig>& config : engine::Content::LoadAll<ItemConfig>(ItemsFolder)) {
            // try_emplace leaves an existing entry alone and returns it in `it`, so in the line
            // below Config2 is the item kept and Config1 the one dropped.
            auto [it, added] = _itemConfigs->try_emplace(config->Id, config);
            if (!added)
                engine::Log::Error("Same id = " + config->Id + ". Config1 = " + config->Name() +
                                   "; Config2 = " + it->second->Name());
        }
    }
    return *_itemConfigs;
}

const AssetsManager::RarityMap& AssetsManager::Rarities() {
    if (!_rarities) {
        _rarities = std::make_unique<RarityMap>();
        for (const RarityInfo& rarity : Settings().Rarities)
            if (!_rarities->try_emplace(rarity.Id, rarity).second)
                engine::Log::Error("Same rarity id = " + rarity.Id + "; the first row is kept");
    }
    return *_rarities;
}

const AssetsManager::ContentMap& AssetsManager::ContentComponents() {
    if (!_contents) {
        _contents = std::make_unique<ContentMap>();
        // With no catalogue the map stays empty, and is cached that way until Reset.
        if (const ContentsConfig* config = Settings().ContentsConfig.Get())
            for (const auto& entry : config->AllObjects) {
                const ContentComponent* content = entry.Get();
                if (!content) continue;  // a template the content could not load; logged then
                const std::string id = content->ContentId();
                if (id.empty()) continue;  // no content data: Id said so
                if (!_contents->try_emplace(id, entry).second)
                    engine::Log::Error("Same content id = " + id + " in ContentsConfig.AllObjects (" +
                                       content->GetGameObject()->Name() + "); the first entry is kept");
            }
    }
    return *_contents;
}

bool AssetsManager::TryGetItemConfig(std::string_view id, std::shared_ptr<ItemConfig>& config) {
    const ItemConfigMap& configs = ItemConfigs();
    // The map's std::less<> lets find compare the string_view directly, without building a
    // std::string for each lookup.
    auto it = configs.find(id);
    if (it == configs.end()) {
        engine::Log::Error("ItemConfig is null for itemId = " + std::string(id));
        // Cleared so that a caller's earlier config cannot pass for the result of this lookup.
        config.reset();
        return false;
    }
    config = it->second;
    return true;
}

// Destroys the cached list and maps, so references the getters gave out earlier must not be used
// after this. The rarity and content maps have to go together with the settings, since they were
// built from them.
void AssetsManager::Reset() {
    _settings.reset();
    _weaponConfigs.reset();
    _itemConfigs.reset();
    _rarities.reset();
    _contents.reset();
}

const ScaleUpData& GameSettings::GetScaleUpData(const ScaleUpDataType& type) const {
    for (const ScaleUpObjectInfo& info : ScaleUpDataTypes)
        if (info.Id == type.value) return info.Data;
    return DefaultData;
}

MapConfig* GameSettings::GetCurrentMapConfig() const {
    if (const ::game::MapsConfig* maps = MapsConfig.Get()) return maps->GetCurrentMapConfig();
    engine::Log::Error("Not found mapConfig. SceneName = " + ActiveSceneName());
    return nullptr;
}

std::string GameSettings::GetCurrentSceneTitle() const {
    const ::game::MapsConfig* maps = MapsConfig.Get();
    return maps ? maps->GetCurrentSceneTitle() : std::string("unknown");
}

MapConfig* MapsConfig::FindBySceneName(const std::string& sceneName) const {
    // The reference is tested first, so a row whose map is not available is skipped instead of
    // dereferenced.
    for (const auto& map : Maps)
        if (map && map->SceneName == sceneName) return map.Get();
    return nullptr;
}

MapConfig* MapsConfig::GetCurrentMapConfig() const {
    const std::string name = ActiveSceneName();
    MapConfig* map = FindBySceneName(name);
    if (!map) engine::Log::Error("Not found mapConfig. SceneName = " + name);
    return map;
}

std::string MapsConfig::GetCurrentSceneTitle() const {
    // Goes to FindBySceneName directly because GetCurrentMapConfig would log an error for a scene
    // that has no map.
    MapConfig* map = FindBySceneName(ActiveSceneName());
    return map ? map->Title : std::string("unknown");
}

}  // namespace game
