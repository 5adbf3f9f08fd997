#pragma once
/// The static access point for code outside the systems: the settings, the game state and the
/// running scene's shared data and the screen manager, and the content catalogue's look-ups.
#include "engine/scene/ObjRef.h"
#include "game/frame/entry/SharedData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class ContentComponent;
class GameSettings;
class UIMain;
struct GameState;
struct RarityInfo;

class Facade {
public:
    /// The root settings asset (AssetsManager::Settings).
    static GameSettings& Settings();
    /// The persisted game state (GameStateManager::GameState), loaded on first use.
    static GameState& State();
    /// Rarity id to its row of the settings' `Rarities`, built once on first use.
    static const std::map<std::string, RarityInfo, std::less<>>& RarityDictionary();
    /// The catalogue: the ContentComponents of the settings' ContentsConfig::AllObjects, in
    /// authored order (empty without a ContentsConfig).
    static const std::vector<engine::ObjRef<ContentComponent>>& AllContentComponents();
    /// Content id to its catalogue entry, built once on first use from AllContentComponents; of
    /// two entries with one id the first is kept, with an error line.
    static const std::map<std::string, engine::ObjRef<ContentComponent>, std::less<>>&
    AllContentComponentsDictionary();
    /// The running scene's screen manager (UIMain::Instance), or none.
    static UIMain* UI();
    /// The running scene's shared data; written only by the scene entries.
    static inline std::shared_ptr<ASharedData> SharedData;
};

}  // namespace game
