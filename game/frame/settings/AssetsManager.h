#pragma once
/// Loads the configuration assets that are found by name: the root settings asset and the
/// "Weapons" and "Items" folders, each once, and keeps them for the process.
#include "game/frame/settings/GameSettings.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class AssetsManager {
public:
    static constexpr const char* SettingsName = "GameSettings";
    static constexpr const char* WeaponsFolder = "Weapons";
    static constexpr const char* ItemsFolder = "Items";

    using ItemConfigMap = std::map<std::string, std::shared_ptr<ItemConfig>, std::less<>>;
    using RarityMap = std::map<std::string, RarityInfo, std::less<>>;
    using ContentMap = std::map<std::string, engine::ObjRef<ContentComponent>, std::less<>>;

    /// The settings asset; a missing or broken asset gives (after one error line) a settings object
    /// with its start values, so the game still runs.
    static GameSettings& Settings();
    /// Every weapon of the folder "Weapons", in the byte-wise order of their paths.
    static const std::vector<std::shared_ptr<WeaponConfig>>& WeaponConfigs();
    /// Every item of the folder "Items" by its id; of two items with one id the first (in path
    /// order) is kept, with an error line.
    static const ItemConfigMap& ItemConfigs();
    /// The item of this id; false, with an error line, when there is none.
    static bool TryGetItemConfig(std::string_view id, std::shared_ptr<ItemConfig>& config);
    /// The settings' rarities by id, built once from `Rarities` in list order; of two rows with one
    /// id the first is kept, with an error line. Later changes to the list are not seen.
    static const RarityMap& Rarities();
    /// The catalogue's entries by content id, built once from ContentsConfig::AllObjects in list
    /// order; of two entries with one id the first is kept, with an error line (the catalogue's
    /// walks still see both). Later changes to the list are not seen.
    static const ContentMap& ContentComponents();
    /// Forgets what was loaded (tests, or a new content root).
    static void Reset();

private:
    static inline std::shared_ptr<GameSettings> _settings;
    static inline std::unique_ptr<std::vector<std::shared_ptr<WeaponConfig>>> _weaponConfigs;
    static inline std::unique_ptr<ItemConfigMap> _itemConfigs;
    static inline std::unique_ptr<RarityMap> _rarities;
    static inline std::unique_ptr<ContentMap> _contents;
};

}  // namespace game
