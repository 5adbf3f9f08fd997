#include "game/characters/playerspawn/PlayerFactory.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/player/PlayerConfig.h"
#include "game/characters/stats/StatsInfo.h"
#include "game/characters/units/Unit.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

Player* PlayerFactory::CreatePlayer(const PlayerConfig& playerConfig, engine::Transform* spawnDummy) {
    // The running entry publishes its world; a scene with a second entry that has gone (an unloaded
    // additive scene, say) leaves none, and then there is nobody to hold the player.
    if (!Facade::SharedData || !Facade::SharedData->World || !Facade::SharedData->World->IsAlive()) {
        engine::Log::Error("PlayerFactory: no running scene world; no player is made");
        return nullptr;
    }
    engine::EcsWorld& world = *Facade::SharedData->World;

    // Checked before anything is made, so bad content leaves no half-built player behind.
    const engine::GameObject* prefab = playerConfig.PlayerPrefab.Get();
    const Player* prefabPlayer = prefab ? prefab->GetComponent<Player>() : nullptr;
    if (!prefabPlayer) {
        engine::Log::Error("PlayerFactory: the PlayerConfig " + playerConfig.Name() +
                           " has no PlayerPrefab with a Player on its root");
        return nullptr;
    }
    if (!spawnDummy) {
        engine::Log::Error("PlayerFactory: no spawn point for the player");
        return nullptr;
    }

    const int entity = world.NewEntity();
    world.GetPool<Unit>().Add(entity);
    world.GetPool<ControlledByPlayer>().Add(entity);

    Player* player = engine::Instantiate(prefabPlayer, spawnDummy->Position(), spawnDummy->Rotation());
    if (!player) {
        world.DelEntity(entity);
        return nullptr;  // Instantiate logged why
    }
    player->PlayerConfig = &playerConfig;
    EcsFactory::RegisterInEcs(player->GetGameObject(), world, entity);

    Unit& unit = world.GetPool<Unit>().Get(entity);
    unit.Transform = player->Transform();
    unit.Player = player;

    const Stats::StatsInfo stats(playerConfig.StatsData);
    if (Health* health = player->GetComponent<Health>())
        health->Init(static_cast<int>(stats.GetValue(Stats::StatType::Hp)));  // fraction dropped
    else
        engine::Log::Error("PlayerFactory: the player template " + prefab->Name() + " has no Health");
    return player;
}

}  // namespace game
