#pragma once
/// The hide-and-seek mode's shared data, scene data and the running room's progress record.
#include "engine/content/Media.h"
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/reflect/Color.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/entry/SharedData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class HideAndSeekChapterConfig;
class HideAndSeekRoomGoal;
class Room;
struct RoomData;

/// The player's role.
enum class GameType : int32_t {
    SEEK = 0,  ///< the player is the monster
    HIDE = 1,  ///< the player is a survivor
};
ENGINE_ENUM_NAMES(GameType, {{GameType::SEEK, "SEEK"}, {GameType::HIDE, "HIDE"}})

/// Where the round is.
enum class GameStage : int32_t {
    None = 0,
    WaitTypeSelect = 1,
    LoadLevel = 2,
    GameStart = 3,
    GameStartCD = 4,
    Game = 5,
    GameEnd = 6,
};
ENGINE_ENUM_NAMES(GameStage, {{GameStage::None, "None"},
                              {GameStage::WaitTypeSelect, "WaitTypeSelect"},
                              {GameStage::LoadLevel, "LoadLevel"},
                              {GameStage::GameStart, "GameStart"},
                              {GameStage::GameStartCD, "GameStartCD"},
                              {GameStage::Game, "Game"},
                              {GameStage::GameEnd, "GameEnd"}})

/// A survivor of the round, copied from its scene component when the round is set up.
struct SurvivorInfo {
    engine::EcsPackedEntityWithWorld Entity;
    engine::Color Color;
    engine::Texture Icon;
};

/// The running room's progress; one per scene.
struct HideAndSeekRoomProgressData {
    HideAndSeekChapterConfig* ChapterConfig = nullptr;  // configuration assets live for the whole process
    const ::game::RoomData* RoomData = nullptr;         // a record inside ChapterConfig
    engine::ObjRef<::game::Room> Room;
    int32_t KilledSurvivorCount = 0;
    bool AllGoalsCompleted = false;
    bool TimeIsUp = false;
    bool IsDead = false;
    bool NeedGameRestart = false;
    std::vector<std::shared_ptr<HideAndSeekRoomGoal>> Goals;
    std::vector<SurvivorInfo> SurvivorInfos;
};

class HideAndSeekSharedData final : public ASharedData {
public:
    GameType gameType = GameType::SEEK;
    GameStage gameStage = GameStage::None;
    /// The monster, player or computer-controlled.
    engine::ObjRef<engine::Transform> monster;
    HideAndSeekRoomProgressData RoomProgressData;
};

/// The hide-and-seek scene's references. Its object also runs the room-loading routine.
class HideAndSeekSceneData final : public ASceneData {
public:
    /// The camera the player's death switches to.
    engine::ObjRef<engine::GameObject> PlayerDieCamera;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<ASceneData>(v, *this);
        v("PlayerDieCamera", PlayerDieCamera);
    }
};

}  // namespace game
