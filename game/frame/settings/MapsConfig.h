#pragma once
/// The map list and the rule that finds the current map from the active scene's name.
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Media.h"

#include <string>
#include <vector>

namespace game {

/// One map: its scene and what map selection shows.
class MapConfig : public engine::Asset {
public:
    std::string SceneName;
    std::string Title;
    engine::Sprite Icon;
    std::string AdditionalTitle;
    bool IsFake = false;
    bool LockOnAds = false;
    int32_t PlayerJumpCount = 3;  // kept in content; jumps are not counted
    float PlayerFarClipPlane = 2000.0f;
    bool BattleModeAtStart = false;
    bool AllowSceneSave = true;
    bool IsSandbox = false;

    template <class V>
    void Visit(V& v) {
        v("SceneName", SceneName);
        v("Title", Title);
        v("Icon", Icon);
        v("AdditionalTitle", AdditionalTitle);
        v("IsFake", IsFake);
        v("LockOnAds", LockOnAds);
        v("PlayerJumpCount", PlayerJumpCount);
        v("PlayerFarClipPlane", PlayerFarClipPlane);
        v("BattleModeAtStart", BattleModeAtStart);
        v("AllowSceneSave", AllowSceneSave);
        v("IsSandbox", IsSandbox);
    }
};

class MapsConfig : public engine::Asset {
public:
    std::string LobbySceneName;
    std::vector<engine::AssetRef<MapConfig>> Maps;

    /// The first map whose scene name equals the active scene's; none (with an error line) otherwise.
    MapConfig* GetCurrentMapConfig() const;
    /// The current map's title, or "unknown" without a log line.
    std::string GetCurrentSceneTitle() const;
    /// The first map of this scene name, or none.
    MapConfig* FindBySceneName(const std::string& sceneName) const;

    template <class V>
    void Visit(V& v) {
        v("LobbySceneName", LobbySceneName);
        v("Maps", Maps);
    }
};

}  // namespace game
