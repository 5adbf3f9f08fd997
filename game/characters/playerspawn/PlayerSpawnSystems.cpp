/*
 * Spawns the player on request and fits its camera to the current map. An event raised at
 * initialisation makes the spawn system build the player through the factory, turn its start and
 * owned weapons into request entities and tag the player's entity. The camera system filters on
 * that tag, so it has to run after the spawn while the tag is still there. World pools and shared
 * data are cached in Init, which must come before the first Run.
 */
#include "game/characters/playerspawn/PlayerSpawnSystems.h"

#include "engine/core/Log.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/player/Player.h"
#include "game/characters/player/PlayerConfig.h"
#include "game/characters/playerspawn/PlayerFactory.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/frame/Facade.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/modes/SandboxGame.h"

namespace game {
void PlayerInitSystem::Init(engine::EcsSystems& systems) {
    RequireSharedWithBus(systems, "PlayerInitSystem").EventsBus->NewEventSingleton<SpawnPlayerEvent>();
}

void SpawnPlayerSystem::Init(engine::EcsSystems& systems) {
    _shared = &RequireSharedWithBus(systems, "SpawnPlayerSystem");
    _sceneData = systems.GetInjected<SandboxSceneData>();
    engine::EcsWorld& world = systems.GetWorld();
    _weaponHolders = &world.GetPool<RefComponent<WeaponHolder>>();
    _addWeapons = &world.GetPool<AddWeapon>();
    _wasSpawn = &world.GetPool<WasPlayerSpawn>();
}

void SpawnPlayerSystem::Run(engine::EcsSystems& systems) {
    if (!_shared->EventsBus->HasEventSingleton<SpawnPlayerEvent>()) return;
    Spawn(systems.GetWorld());
    Messenger::Send<UIEvent_PlayerSpawned>();
}

void SpawnPlayerSystem::Spawn(engine::EcsWorld& world) {
    if (!_playerConfig) {
        engine::Log::Error("SpawnPlayerSystem: the game settings have no PlayerConfig");
        return;
    }
    if (!_sceneData) return;  // the entry has said so
    Player* player = PlayerFactory::CreatePlayer(*_playerConfig, _sceneData->SpawnPlayerPoint.Get());
    if (!player) return;  // the factory logged why
    const int entity = player->EcsEntity();
    // A player without a weapon holder leaves here untagged, so the camera step does not match it
    // either.
    if (!_weaponHolders->Has(entity)) return;
    const engine::ObjRef<WeaponHolder> holder = _weaponHolders->Get(entity).Value;

    // A pool holds one component per entity, so each weapon gets a request entity of its own;
    // several can then name the same holder in one frame.
    auto give = [&](WeaponConfig* weapon) {
        AddWeapon& request = _addWeapons->Add(world.NewEntity());
        request.WeaponConfig = weapon;
        request.WeaponHolder = holder;
    };
    if (const WeaponsConfig* weapons = AssetsManager::Settings().WeaponsConfig.Get())
        for (const auto& start : weapons->StartWeapons)
            if (WeaponConfig* weapon = start.Get()) give(weapon);
    // Saved ids are resolved to configurations by a linear search that takes the first match; an
    // id without a configuration yields no request. Duplicates are not filtered: start weapons {A}
    // and owned weapons {A, B} make three requests.
    for (const std::string& id : Facade::State().OwnershipState.OwnedWeapons)
        for (const auto& weapon : AssetsManager::WeaponConfigs())
            if (weapon->Id == id) {
                give(weapon.get());
                break;
            }
    _wasSpawn->Add(entity);
}

void SpawnPlayerCameraSystem::Init(engine::EcsSystems& systems) {
    _shared = systems.GetShared<ASharedData>();
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<WasPlayerSpawn>().Inc<RefComponent<FPSCameraHolder>>().End();
    _holders = &world.GetPool<RefComponent<FPSCameraHolder>>();
}

void SpawnPlayerCameraSystem::Run(engine::EcsSystems&) {
    const MapConfig* map = _shared ? _shared->CurrentMapConfig : nullptr;
    for (int entity : *_filter) {
        if (!map) continue;  // no current map: keep the template's far plane
        FPSCameraHolder* holder = _holders->Get(entity).Value.Get();
        engine::VirtualCamera* camera = holder ? holder->Camera.Get() : nullptr;
        if (!camera) {
            engine::Log::Error("SpawnPlayerCameraSystem: the player's FPSCameraHolder has no Camera");
            continue;
        }
        camera->FarClipPlane = map->PlayerFarClipPlane;
    }
}

}  // namespace game
