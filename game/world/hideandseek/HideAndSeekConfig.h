#pragma once
/// The hide-and-seek mode's tuning: chapters with their rooms, the player's two configurations,
/// timers, reaches and the survivors' nicknames.
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Media.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/player/PlayerConfig.h"
#include "game/combat/weapons/WeaponConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// One room of a chapter.
struct RoomData {
    /// Key of the room's saved state and the analytics "level id".
    std::string Id;
    std::string Name;
    engine::Sprite Icon;
    /// The room's own scene, loaded beside the hide-and-seek scene.
    std::string SceneName;
    /// Equipped on the player when the player is the monster.
    engine::AssetRef<::game::WeaponConfig> MonsterWeaponConfig;
    /// The computer-controlled monster when the player hides.
    engine::ObjRef<engine::GameObject> MonsterPrefab;
    float RoundPrepareTime = 5.0f;  ///< seconds of countdown
    float RoundTime = 60.0f;        ///< seconds of round
    /// How many of the room's interaction objects become the survivor player's goals.
    int32_t PlayerInteractionObjectsCount = 1;
    /// Survivor spawn points used, the player survivor included. (The key's spelling is the data's.)
    int32_t SurviorsCount = 5;

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Name", Name);
        v("Icon", Icon);
        v("SceneName", SceneName);
        v("MonsterWeaponConfig", MonsterWeaponConfig);
        v("MonsterPrefab", MonsterPrefab);
        v("RoundPrepareTime", RoundPrepareTime);
        v("RoundTime", RoundTime);
        v("PlayerInteractionObjectsCount", PlayerInteractionObjectsCount);
        v("SurviorsCount", SurviorsCount);
    }
};

/// A chapter: its rooms in play order and the templates of its computer-controlled survivors.
class HideAndSeekChapterConfig : public engine::Asset {
public:
    std::string Id;
    std::string Name;
    std::vector<RoomData> RoomDatas;
    std::vector<engine::ObjRef<engine::GameObject>> SurvivorPrefabs;

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Name", Name);
        v("RoomDatas", RoomDatas);
        v("SurvivorPrefabs", SurvivorPrefabs);
    }
};

class HideAndSeekConfig : public engine::Asset {
public:
    /// The chapters in play order.
    std::vector<engine::AssetRef<HideAndSeekChapterConfig>> ChapterConfigs;
    engine::AssetRef<PlayerConfig> SurvivorPlayerConfig;
    engine::AssetRef<PlayerConfig> MonsterPlayerConfig;
    /// Names shown over the survivors.
    std::vector<std::string> Nicknames;
    /// Seconds between the survivor player's death and the end screen.
    float ShowSurvivorLoseByDeadTime = 3.0f;
    /// Metres from which an exit can be unlocked.
    float RoomExitActivateDistance = 10.0f;
    /// Metres from which a tube portal can be entered.
    float TubePortalActivateDistance = 5.0f;

    template <class V>
    void Visit(V& v) {
        v("ChapterConfigs", ChapterConfigs);
        v("SurvivorPlayerConfig", SurvivorPlayerConfig);
        v("MonsterPlayerConfig", MonsterPlayerConfig);
        v("Nicknames", Nicknames);
        v("ShowSurvivorLoseByDeadTime", ShowSurvivorLoseByDeadTime);
        v("RoomExitActivateDistance", RoomExitActivateDistance);
        v("TubePortalActivateDistance", TubePortalActivateDistance);
    }
};

}  // namespace game
