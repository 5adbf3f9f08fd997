/*
 * Runs a hide-and-seek match as a state machine: choosing a room and role, loading the room's
 * scene, building the round, counting down, playing and showing the result. Run calls the steps in
 * order, and each returns unless the shared gameStage is its own, so the stage hands control on.
 * Loading runs in a routine across frames, and the screens answer through callbacks.
 * RoomProgressData carries the selection, goals and survivor list between steps. An unusable room
 * goes through AbandonRoom back to the selection; a finished round ends with a reload of the
 * active scene.
 */
#include "game/world/hideandseek/HideAndSeekScenarioSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/player/Player.h"
#include "game/characters/playerspawn/PlayerFactory.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/utils/Helper.h"
#include "game/meta/waypoints/WaypointMarkerTags.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"
#include "game/world/hideandseek/HideAndSeekRoomExit.h"
#include "game/world/hideandseek/HideAndSeekRoomGoal.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/hideandseek/Room.h"
#include "game/world/hideandseek/RoomExitEvents.h"
#include "game/world/hideandseek/SurvivorComponent.h"
#include "game/world/hideandseek/UI_HS_EndGame.h"
#include "game/world/hideandseek/UI_HS_Ingame.h"
#include "game/world/hideandseek/UI_HS_SelectGame.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/interaction/InteractionObject.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

// May be null, so callers test it before reading a field.
const HideAndSeekConfig* Config() {
    return AssetsManager::Settings().HideAndSeekConfig.Get();
}

template <class T>
T* Screen() {
    UIMain* ui = UIMain::Instance();
    return ui ? ui->Get<T>() : nullptr;
}

// Turns the transform about the vertical axis only, so that it looks at the target's point on
// its own level; the same point leaves it as it is.
void FaceTowards(engine::Transform& transform, glm::vec3 target) {
    const glm::vec3 to = target - transform.Position();
    const glm::vec3 forward = transform.Rotation() * engine::Vec3::Forward();
    // Without a horizontal direction there is no angle to compute. The limit is on the squared
    // length, so it stands for 0.0001 units.
    if (to.x * to.x + to.z * to.z < 1e-8f || forward.x * forward.x + forward.z * forward.z < 1e-8f) return;
    // With a forward of (0, 0, 1) and an offset of (5, 2, 0) this is atan2(5, 0) - atan2(0, 1) =
    // 90 degrees; the height of 2 plays no part. A result beyond 180 is harmless, since 340
    // degrees is the same rotation as -20.
    const float turn = glm::degrees(std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z));
    // Multiplying from the left turns about the world's vertical, which keeps any tilt the
    // transform already has.
    transform.SetRotation(engine::Quat::AngleAxis(turn, engine::Vec3::Up()) * transform.Rotation());
}

// A new player has no target heading yet; one that does would turn back towards it.
void FacePlayerTowards(Player& player, glm::vec3 target) {
    FaceTowards(*player.Transform(), target);
    if (FPSCameraHolder* holder = player.GetComponent<FPSCameraHolder>())
        holder->SetTargetRotation(engine::Quat::ToEuler(player.Transform()->Rotation()));
}

// Computer characters walk on their own scene's navigation, so they are made in the room's scene;
// the mode scene is active again at once.
class InRoomScene {
public:
    // The active scene is remembered before it is switched, otherwise the destructor would restore
    // the room's scene.
    explicit InRoomScene(const Room& room) : _active(engine::SceneManager::GetActiveScene()) {
        if (engine::Scene* scene = room.GetGameObject()->GetScene())
            engine::SceneManager::SetActiveScene(scene);
    }
    ~InRoomScene() {
        if (_active) engine::SceneManager::SetActiveScene(_active);
    }
    // A copy would restore the scene a second time, at the end of its own life.
    InRoomScene(const InRoomScene&) = delete;
    InRoomScene& operator=(const InRoomScene&) = delete;

private:
    engine::Scene* _active;
};

}  // namespace

// Caches the shared data, the world and the filters that the steps iterate, so it must run before
// Run. The stage starts at None, which makes the first Run open the selection.
void HideAndSeek_ScenarioSystem::Init(engine::EcsSystems& systems) {
    _shared = systems.GetShared<HideAndSeekSharedData>();
    if (!_shared)
        throw std::logic_error("HideAndSeek_ScenarioSystem: the shared data is not a HideAndSeekSharedData");
    _world = systems.GetWorldPtr();
    _sceneData = systems.GetInjected<HideAndSeekSceneData>();
    engine::EcsWorld& world = *_world;
    _lockedPlayers = &world.Filter<ControlledByPlayer>().Inc<LockInput>().End();
    _showLoseDone = &world.Filter<ShowLoseTimer>().Inc<TimerDone>().End();
    _startTimers = &world.Filter<GameStartTimer>().End();
    _aiUnits = &world.Filter<Unit>().Inc<ControlledByAIBrain>().End();
    _interactionObjects = &world.Filter<RefComponent<InteractionObject>>().End();
    // Survivors already marked as dead are left out, so they do not enter the list that SetUpRound
    // builds.
    _survivors = &world.Filter<RefComponent<SurvivorComponent>>().Exc<SurvivorDied>().End();
    _gameTimers = &world.Filter<GameTimer>().End();
    _players = &world.Filter<RefComponent<Player>>().End();
    _controlledByPlayer = &world.Filter<ControlledByPlayer>().End();
    _roomExits = &world.Filter<RefComponent<HideAndSeekRoomExit>>().End();
    _shared->gameStage = GameStage::None;
}

// The order follows the stages, so a step that advances the stage can be followed by the next one
// in the same call: SetUpRound starts the countdown and Countdown may already show it.
void HideAndSeek_ScenarioSystem::Run(engine::EcsSystems&) {
    EnterSelection();
    FollowSelection();
    SetUpRound();
    Countdown();
    PlayRound();
    EndRound();
}

// ---- selection ----

void HideAndSeek_ScenarioSystem::EnterSelection() {
    if (_shared->gameStage != GameStage::None) return;
    // Set before the screen is looked up, so this step runs once per return to None and not on
    // every frame.
    _shared->gameStage = GameStage::WaitTypeSelect;
    UI_HS_SelectGame* screen = Screen<UI_HS_SelectGame>();
    if (!screen) return;
    const HideAndSeekConfig* config = Config();
    if (!config) engine::Log::Error("HideAndSeek_ScenarioSystem: the GameSettings have no HideAndSeekConfig");
    screen->SetContent(config ? config->ChapterConfigs
                              : std::vector<engine::AssetRef<HideAndSeekChapterConfig>>{});
    _shared->RoomProgressData.RoomData = screen->SelectRoomData();
    // The callbacks only pass on the role; SelectRole checks that the stage still allows a choice.
    screen->OnSelectSeek = [this] { SelectRole(GameType::SEEK); };
    screen->OnSelectHide = [this] { SelectRole(GameType::HIDE); };
    screen->Show();
}

void HideAndSeek_ScenarioSystem::FollowSelection() {
    if (_shared->gameStage != GameStage::WaitTypeSelect) return;
    const UIMain* ui = UIMain::Instance();
    if (!ui || !ui->IsOpen<UI_HS_SelectGame>()) return;
    UI_HS_SelectGame* screen = Screen<UI_HS_SelectGame>();
    // Copied on every frame while the screen is open, so SelectRole finds the latest choice in the
    // shared data without asking the screen.
    _shared->RoomProgressData.RoomData = screen->SelectRoomData();
    _shared->RoomProgressData.ChapterConfig = screen->SelectChapterConfig();
}

void HideAndSeek_ScenarioSystem::SelectRole(GameType gameType) {
    // The first accepted choice moves the stage to LoadLevel, so a second press is ignored and
    // cannot load the room twice.
    if (_shared->gameStage != GameStage::WaitTypeSelect) return;
    HideAndSeekRoomProgressData& progress = _shared->RoomProgressData;
    if (!progress.ChapterConfig || !progress.RoomData) {
        engine::Log::Error(
            "HideAndSeek_ScenarioSystem: no chapter and room are selected; the role is ignored");
        return;
    }
    if (!_sceneData) {
        engine::Log::Error("HideAndSeek_ScenarioSystem: no HideAndSeekSceneData runs the room loading");
        return;
    }
    _shared->gameType = gameType;
    _shared->gameStage = GameStage::LoadLevel;
    // The routine gets the world as a weak reference and so does not keep it alive while the scene
    // loads.
    _sceneData->StartRoutine(LoadRoom(_world));
}

// ---- room loading ----

engine::Routine HideAndSeek_ScenarioSystem::LoadRoom(std::weak_ptr<engine::EcsWorld> worldRef) {
    // Copied into the routine, because the name is needed again after the wait, when the selection
    // may no longer be reachable.
    const std::string sceneName = _shared->RoomProgressData.RoomData->SceneName;
    const auto requested = std::chrono::steady_clock::now();
    // Shared: the routine may be gone when the load completes.
    auto loaded = std::make_shared<std::chrono::steady_clock::time_point>(requested);
    const std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    load->OnCompleted([loaded](engine::AsyncOperation&) { *loaded = std::chrono::steady_clock::now(); });
    while (!load->IsDone()) co_await engine::NextFrame{};
    // After the wait no member is touched until the world is known to be alive; before that, this
    // system and its shared data may be gone too.
    const std::shared_ptr<engine::EcsWorld> world = worldRef.lock();
    if (!world || !world->IsAlive()) co_return;  // the mode went while the room loaded

    if (!load->Succeeded()) {
        AbandonRoom("its scene '" + sceneName + "' did not load");
        co_return;
    }
    // The first enabled Room found is taken; disabled ones are passed over.
    Room* room = nullptr;
    for (Room* candidate : engine::Object::FindObjectsOfType<Room>())
        if (candidate->Enabled()) {
            room = candidate;
            break;
        }
    if (!room) {
        AbandonRoom("its scene '" + sceneName + "' has no active Room");
        co_return;
    }
    // Checked here because SpawnCharacters reads this point's position without a test of its own,
    // in both roles.
    if (!room->MonsterSpawnDummy.Get()) {
        AbandonRoom("its Room has no MonsterSpawnDummy");
        co_return;
    }
    // Stored before the components are registered, so that AbandonRoom can find their entities
    // through it later.
    _shared->RoomProgressData.Room = room;
    int registered = 0;
    for (AEcsComponent* component : room->GetComponentsInChildren<AEcsComponent>())
        if (component->Enabled() && !component->IsEcsInited) {
            EcsFactory::RegisterInEcs(component, *world);
            ++registered;
        }
    // Comes after the registration, because SetUpRound finds exits and interaction objects through
    // their entities.
    _shared->gameStage = GameStage::GameStart;
    // From the request to the built scene: what the player waits for beyond whole frames.
    const double milliseconds = std::chrono::duration<double, std::milli>(*loaded - requested).count();
    engine::Log::Info("HideAndSeek: room '{}' loaded from '{}' in {:.1f} ms, {} objects registered",
                      _shared->RoomProgressData.RoomData->Id, sceneName, milliseconds, registered);
}

// Logs the reason, removes the room's entities, unloads its scene and sets the stage to None, so
// the next Run opens the selection again. It also serves failures before a Room was found: then
// there are no entities to delete, and only a scene that did load is unloaded.
void HideAndSeek_ScenarioSystem::AbandonRoom(const std::string& gap) {
    HideAndSeekRoomProgressData& progress = _shared->RoomProgressData;
    const std::string chapterId = progress.ChapterConfig ? progress.ChapterConfig->Id : std::string();
    const std::string roomId = progress.RoomData ? progress.RoomData->Id : std::string();
    engine::Log::Error("HideAndSeek: chapter '{}', room '{}': {}; back to the selection", chapterId, roomId,
                       gap);
    // The room's registered objects go with their scene; their entities must not stay behind.
    if (Room* room = progress.Room.Get())
        for (AEcsComponent* component : room->GetComponentsInChildren<AEcsComponent>(true))
            if (component->IsEcsInited && EcsFactory::IsValid(component->PackedEcsEntity()))
                _world->DelEntity(component->EcsEntity());
    if (progress.RoomData) {
        engine::Scene* scene = engine::SceneManager::GetSceneByName(progress.RoomData->SceneName);
        // The active scene is never unloaded here, even if it bears the room's scene name.
        if (scene && scene != engine::SceneManager::GetActiveScene())
            engine::SceneManager::UnloadSceneAsync(scene);
    }
    progress.Room.Reset();
    _shared->gameStage = GameStage::None;
}

// ---- the round ----

int HideAndSeek_ScenarioSystem::NewTimer(float seconds) {
    const int entity = _world->NewEntity();
    _world->GetPool<Timer>().Add(entity).value = seconds;
    return entity;
}

// Gives the in-game screen only while it is open, unlike Screen, which SetUpRound uses to fill it
// before showing it.
UI_HS_Ingame* HideAndSeek_ScenarioSystem::Ingame() const {
    const UIMain* ui = UIMain::Instance();
    return ui && ui->IsOpen<UI_HS_Ingame>() ? Screen<UI_HS_Ingame>() : nullptr;
}

// Builds the round in a fixed order: spawn points, countdown, goals, characters, survivor list,
// screen. The checks that can abandon the room come first, before anything has been created for
// the round.
void HideAndSeek_ScenarioSystem::SetUpRound() {
    if (_shared->gameStage != GameStage::GameStart) return;
    HideAndSeekRoomProgressData& progress = _shared->RoomProgressData;
    Room* room = progress.Room.Get();
    if (!room) {
        AbandonRoom("its Room went before the round began");
        return;
    }
    const RoomData& roomData = *progress.RoomData;
    const bool hide = _shared->gameType == GameType::HIDE;

    std::vector<engine::Transform*> points;
    for (const auto& point : Helper::Shuffle(room->SurvivorSpawnDummies)) {
        // Empty entries do not count towards the limit. With 5 dummies, one of them empty, and
        // SurviorsCount 3, three of the four usable points are kept at random.
        if (static_cast<int>(points.size()) >= roomData.SurviorsCount) break;
        if (engine::Transform* transform = point.Get()) points.push_back(transform);
    }
    // A hiding player takes the first point, and SpawnCharacters calls front() on the list without
    // a test. In SEEK an empty list only means no computer survivors.
    if (hide && points.empty()) {
        AbandonRoom("no survivor spawn point is kept for the player (SurvivorSpawnDummies " +
                    std::to_string(room->SurvivorSpawnDummies.size()) + ", SurviorsCount " +
                    std::to_string(roomData.SurviorsCount) + ")");
        return;
    }

    engine::EcsWorld& world = *_world;
    _shared->gameStage = GameStage::GameStartCD;
    world.GetPool<GameStartTimer>().Add(NewTimer(roomData.RoundPrepareTime));

    // Exits stay unmarked until PlayRound hands out the key and removes this component.
    for (int exit : *_roomExits) EcsFactory::GetOrCreate<HideWaypointMarkerView>(exit, world);

    int index = 0;
    for (const auto& objectRef : Helper::Shuffle(room->InteractionObjects())) {
        InteractionObject* object = objectRef.Get();
        // Counts skipped entries as well, so each uses up a place. With
        // PlayerInteractionObjectsCount 2 and the object at position 1 missing, one goal is made,
        // from position 0.
        const int position = index++;
        if (!object || !object->IsEcsInited || !EcsFactory::IsValid(object->PackedEcsEntity())) continue;
        const int entity = object->EcsEntity();
        if (hide && position < roomData.PlayerInteractionObjectsCount) {
            EcsFactory::GetOrCreate<PlayerInteractionObject>(entity, world);
            auto goal = std::make_shared<InteractObjectRoomGoal>();
            goal->Description = object->GoalDescription;
            goal->InteractObjectEntity = object->PackedEcsEntity();
            progress.Goals.push_back(std::move(goal));
        } else {
            // Objects that are not goals lose their marker; in SEEK that is every usable object,
            // and Goals stays empty.
            EcsFactory::GetOrCreate<HideWaypointMarkerView>(entity, world);
        }
    }

    SpawnCharacters(std::move(points));

    // Has to follow SpawnCharacters, since the list is a snapshot of the survivors alive now.
    // PlayRound later counts the entries whose entity is no longer valid as killed, so the list
    // keeps its length.
    auto& survivorRefs = world.GetPool<RefComponent<SurvivorComponent>>();
    for (int entity : *_survivors) {
        const SurvivorComponent* survivor = survivorRefs.Get(entity).Value.Get();
        SurvivorInfo info;
        info.Entity = world.PackEntityWithWorld(entity);
        if (survivor) {
            info.Color = survivor->color;
            info.Icon = survivor->icon;
        }
        progress.SurvivorInfos.push_back(std::move(info));
    }

    if (UI_HS_Ingame* ingame = Screen<UI_HS_Ingame>()) {
        ingame->GameTimer(roomData.RoundTime);
        if (HideAndSeekRoomGoalsHud* goals = ingame->RoomGoalsHud.Get()) goals->SetContent(progress.Goals);
        if (SurvivorInfosPanel* survivors = ingame->SurvivorInfosPanel.Get()) survivors->SetContent(progress.SurvivorInfos);
        ingame->Show();
    }
    ProxyAnalytics::HideSeekLevelStart(progress.ChapterConfig->Id, roomData.Id, _shared->gameType);
}

// Makes the player for the chosen role, the computer monster in HIDE, and a computer survivor on
// each remaining point. A missing config or prefab is logged and that character left out, while
// the others are still made.
void HideAndSeek_ScenarioSystem::SpawnCharacters(std::vector<engine::Transform*> points) {
    HideAndSeekRoomProgressData& progress = _shared->RoomProgressData;
    const RoomData& roomData = *progress.RoomData;
    engine::Transform* monsterSpawn = progress.Room->MonsterSpawnDummy.Get();
    const glm::vec3 monsterPoint = monsterSpawn->Position();
    engine::EcsWorld& world = *_world;
    const HideAndSeekConfig* config = Config();
    auto playerConfig = [&](bool survivor) -> const PlayerConfig* {
        const PlayerConfig* found =
            config ? (survivor ? config->SurvivorPlayerConfig.Get() : config->MonsterPlayerConfig.Get())
                   : nullptr;
        if (!found)
            engine::Log::Error(
                "HideAndSeek_ScenarioSystem: the HideAndSeekConfig has no {}; no player is made",
                survivor ? "SurvivorPlayerConfig" : "MonsterPlayerConfig");
        return found;
    };

    if (_shared->gameType == GameType::HIDE) {
        if (const PlayerConfig* survivorConfig = playerConfig(true))
            if (Player* player = PlayerFactory::CreatePlayer(*survivorConfig, points.front()))
                FacePlayerTowards(*player, monsterPoint);
        // The first point is used up even when no player was made. With 4 points in HIDE, 3 are
        // left for computer survivors; in SEEK all 4 are.
        points.erase(points.begin());
        const engine::GameObject* monsterPrefab = roomData.MonsterPrefab.Get();
        // Opened after the player is made, so only the monster is created with the room's scene
        // active. It ends with this branch, before the survivors' own scope starts.
        const InRoomScene roomScene(*progress.Room.Get());
        if (!monsterPrefab) {
            engine::Log::Error("HideAndSeek: chapter '{}', room '{}': no MonsterPrefab; no monster is made",
                               progress.ChapterConfig->Id, roomData.Id);
        } else if (engine::GameObject* monster =
                       engine::Instantiate(monsterPrefab, monsterPoint, monsterSpawn->Rotation())) {
            // The entity is made first and passed to the registration, so the tag lands on the
            // same entity as the monster's components.
            const int entity = world.NewEntity();
            EcsFactory::RegisterInEcs(monster, world, entity);
            EcsFactory::GetOrCreate<HideAndSeekMonsterTag>(entity, world);
            _shared->monster = monster->GetTransform();
        }
    } else if (const PlayerConfig* monsterConfig = playerConfig(false)) {
        if (Player* player = PlayerFactory::CreatePlayer(*monsterConfig, monsterSpawn)) {
            const int entity = player->EcsEntity();
            EcsFactory::GetOrCreate<EquipWeapon>(entity, world).WeaponConfig =
                roomData.MonsterWeaponConfig.Get();
            // Held through the countdown; Countdown removes it when the round starts.
            EcsFactory::GetOrCreate<LockInput>(entity, world).IgnoreRotation = true;
            _shared->monster = player->Transform();
        }
    }

    if (points.empty()) return;
    std::vector<engine::ObjRef<engine::GameObject>> prefabs =
        Helper::Shuffle(progress.ChapterConfig->SurvivorPrefabs).ToVector();
    if (prefabs.empty()) {
        engine::Log::Error(
            "HideAndSeek: chapter '{}', room '{}': no SurvivorPrefabs for {} survivor points; no "
            "computer survivors are made",
            progress.ChapterConfig->Id, roomData.Id, points.size());
        return;
    }
    const InRoomScene roomScene(*progress.Room.Get());
    for (size_t i = 0; i < points.size(); ++i) {
        // Wraps round when there are more points than prefabs: 5 points and 3 prefabs give 0, 1,
        // 2, 0, 1. No prefab repeats before each was used once.
        const engine::GameObject* prefab = prefabs[i % prefabs.size()].Get();
        engine::GameObject* survivor =
            prefab ? engine::Instantiate(prefab, points[i]->Position(), points[i]->Rotation()) : nullptr;
        if (!survivor) continue;  // an empty entry, or Instantiate logged why
        FaceTowards(*survivor->GetTransform(), monsterPoint);
        EcsFactory::RegisterInEcs(survivor, world);
    }
}

// Shows the remaining time until the start timer is done, then starts the round in that same
// frame: game timer, battle mode and unlocked input together.
void HideAndSeek_ScenarioSystem::Countdown() {
    if (_shared->gameStage != GameStage::GameStartCD) return;
    engine::EcsWorld& world = *_world;
    for (int timer : *_startTimers) {
        if (!world.GetPool<TimerDone>().Has(timer)) {
            if (UI_HS_Ingame* ingame = Ingame()) ingame->StartTimer(world.GetPool<Timer>().Get(timer).value);
            return;
        }
        // Deleting the timer's entity is followed by a return, so the loop does not go on over a
        // filter that has just changed.
        world.DelEntity(timer);
        _shared->gameStage = GameStage::Game;
        if (UI_HS_Ingame* ingame = Ingame()) ingame->StartTimer(0.0f);
        world.GetPool<GameTimer>().Add(NewTimer(_shared->RoomProgressData.RoomData->RoundTime));
        // Computer characters and interaction objects get BattleMode only now, not when they are
        // made.
        for (int unit : *_aiUnits) EcsFactory::GetOrCreate<BattleMode>(unit, world);
        for (int object : *_interactionObjects) EcsFactory::GetOrCreate<BattleMode>(object, world);
        for (int player : *_lockedPlayers) world.GetPool<LockInput>().Del(player);
        return;
    }
}

// Updates goals and kills first, then the screen, and only then decides the result, so the
// decision uses this frame's numbers.
void HideAndSeek_ScenarioSystem::PlayRound() {
    if (_shared->gameStage != GameStage::Game) return;
    HideAndSeekRoomProgressData& progress = _shared->RoomProgressData;
    engine::EcsWorld& world = *_world;

    // Stays true when there are no goals: a HIDE round without any gives the key on its first
    // frame. SEEK sets the flag too, but nothing follows from it there.
    bool allDone = true;
    for (const auto& goal : progress.Goals) {
        if (!goal->IsDone && goal->CheckIsDone()) goal->IsDone = true;
        allDone = allDone && goal->IsDone;
    }
    // The flag lets this block run once per round, so the key is handed out and the exits are
    // marked a single time.
    if (!progress.AllGoalsCompleted && allDone) {
        progress.AllGoalsCompleted = true;
        if (_shared->gameType == GameType::HIDE) {
            for (int player : *_controlledByPlayer) EcsFactory::GetOrCreate<HasRoomExitKey>(player, world);
            for (int exit : *_roomExits) world.GetPool<HideWaypointMarkerView>().Del(exit);
        }
    }

    // Counted afresh on every frame from the entities that are gone, so no kill is counted twice.
    int killed = 0;
    for (const SurvivorInfo& info : progress.SurvivorInfos)
        if (!EcsFactory::IsValid(info.Entity)) ++killed;
    progress.KilledSurvivorCount = killed;
    if (UI_HS_Ingame* ingame = Ingame()) {
        if (HideAndSeekRoomGoalsHud* goals = ingame->RoomGoalsHud.Get()) goals->UpdateCellViews();
        if (SurvivorInfosPanel* survivors = ingame->SurvivorInfosPanel.Get()) survivors->UpdateCellViews();
    }

    for (int timer : *_gameTimers) {
        if (!world.GetPool<TimerDone>().Has(timer)) {
            if (UI_HS_Ingame* ingame = Ingame()) ingame->GameTimer(world.GetPool<Timer>().Get(timer).value);
            // Winning is tested before the player's death, so a frame with both counts as a win.
            if (WinTest()) {
                Win();
            } else if (!EcsFactory::HasAny(*_players)) {
                // No player entity is left. The stage moves on at once, but the end screen waits
                // for ShowLoseTimer, 3 seconds if there is no config; EndRound then calls Lose.
                progress.IsDead = true;
                _shared->gameStage = GameStage::GameEnd;
                world.GetPool<ShowLoseTimer>().Add(
                    NewTimer(Config() ? Config()->ShowSurvivorLoseByDeadTime : 3.0f));
            }
            return;
        }
        // Once the time is up WinTest is no longer asked, so a hiding player who has not left by
        // then loses, even with the key.
        progress.TimeIsUp = true;
        // Half of the survivors is enough at this point. Dividing as double keeps the fraction:
        // with 5 survivors 2.5 <= 3 wins and 2 kills lose, whereas whole-number division would
        // accept 2.
        const bool enoughKilled =
            static_cast<double>(progress.SurvivorInfos.size()) / 2.0 <= progress.KilledSurvivorCount;
        if (_shared->gameType == GameType::SEEK && enoughKilled)
            Win();
        else
            Lose();
        return;
    }
}

// Hiding needs both the finished goals and the exit event; seeking needs every listed survivor
// gone before the time is up.
bool HideAndSeek_ScenarioSystem::WinTest() const {
    const HideAndSeekRoomProgressData& progress = _shared->RoomProgressData;
    if (_shared->gameType == GameType::HIDE)
        return progress.AllGoalsCompleted && _shared->EventsBus &&
               _shared->EventsBus->HasEventSingleton<EnterRoomExitEvent>();
    return progress.KilledSurvivorCount >= static_cast<int>(progress.SurvivorInfos.size());
}

// Finishes a delayed loss and, once the player has continued, restarts the mode.
void HideAndSeek_ScenarioSystem::EndRound() {
    if (_shared->gameStage != GameStage::GameEnd) return;
    for (int timer : *_showLoseDone) {
        // Deleted so that Lose runs once; otherwise the done timer would match again on the next
        // frame.
        _world->DelEntity(timer);
        Lose();
        break;
    }
    // Set by Continue, so the reload happens here in the system's own step and not inside the
    // screen's callback.
    if (_shared->RoomProgressData.NeedGameRestart)
        if (engine::Scene* active = engine::SceneManager::GetActiveScene())
            engine::SceneManager::LoadScene(active->Name());
}

// Records the win under the role played. The two flags are separate and neither is cleared here,
// so winning a room again in the other role adds to its state.
void HideAndSeek_ScenarioSystem::Win() {
    _shared->gameStage = GameStage::GameEnd;
    const HideAndSeekRoomProgressData& progress = _shared->RoomProgressData;
    HideAndSeekRoomState& state = Facade::State()
                                      .HideAndSeekState.GetOrCreateChapterState(progress.ChapterConfig->Id)
                                      .GetOrCreateRoomState(progress.RoomData->Id);
    if (_shared->gameType == GameType::HIDE)
        state.WasSurvivorWin = true;
    else
        state.WasMonsterWin = true;
    ShowEndScreen();
    ProxyAnalytics::HideSeekLevelEnd(progress.ChapterConfig->Id, progress.RoomData->Id, _shared->gameType,
                                     true);
}

// Leaves the room's state alone, so an earlier win survives a later loss.
void HideAndSeek_ScenarioSystem::Lose() {
    _shared->gameStage = GameStage::GameEnd;
    const HideAndSeekRoomProgressData& progress = _shared->RoomProgressData;
    ShowEndScreen();
    ProxyAnalytics::HideSeekLevelEnd(progress.ChapterConfig->Id, progress.RoomData->Id, _shared->gameType,
                                     false);
}

void HideAndSeek_ScenarioSystem::ShowEndScreen() {
    UI_HS_EndGame* screen = Screen<UI_HS_EndGame>();
    if (!screen) return;
    screen->SetContent(*_shared);
    // Assigned before the screen is shown, so the button has its answer from the start.
    screen->OnContinue = [this] { Continue(); };
    screen->Show();
}

// Only asks for the advertisement and raises the flag; EndRound does the reload on a later pass.
void HideAndSeek_ScenarioSystem::Continue() {
    ProxyAds::AddTryShowAdsInterstitialEvent("hs game end");
    _shared->RoomProgressData.NeedGameRestart = true;
}

}  // namespace game
