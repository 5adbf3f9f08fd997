#pragma once
/// The sandbox's player spawn: the request at map start, the spawn itself with the start and
/// owned weapons, and the map's far clip plane for the new player's camera.
#include "engine/ecs/Ecs.h"
#include "game/characters/playerspawn/PlayerSpawnComponents.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class ASharedData;
class FPSCameraHolder;
class PlayerConfig;
class SandboxSceneData;
class WeaponHolder;

/// Initialisation only: raises SpawnPlayerEvent, so the player spawns in the map's first frame.
class PlayerInitSystem final : public engine::IEcsInitSystem {
public:
    void Init(engine::EcsSystems& systems) override;
};

/// While SpawnPlayerEvent is raised: builds the player at the scene's spawn point, asks for its
/// start and owned weapons, tags it WasPlayerSpawn, then sends UIEvent_PlayerSpawned.
class SpawnPlayerSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// The configuration asset lives for the whole process; null gives an error line per spawn.
    explicit SpawnPlayerSystem(const PlayerConfig* playerConfig) : _playerConfig(playerConfig) {}
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Spawn(engine::EcsWorld& world);

    const PlayerConfig* _playerConfig;
    ASharedData* _shared = nullptr;
    SandboxSceneData* _sceneData = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _weaponHolders = nullptr;
    engine::EcsPool<AddWeapon>* _addWeapons = nullptr;
    engine::EcsPool<WasPlayerSpawn>* _wasSpawn = nullptr;
};

/// Gives each player spawned this frame the current map's far clip plane. With no current map
/// (a scene the map list does not know) the template's far plane stays.
class SpawnPlayerCameraSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    ASharedData* _shared = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<FPSCameraHolder>>* _holders = nullptr;
};

}  // namespace game
