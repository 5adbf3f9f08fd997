/*
 * Keeps the BattleMode tag on the game entity and on units in step with what happens in play. One
 * system turns a shot from the player's weapon into a request entity, another turns requests, a
 * key press or the map's setting into the tag on the game entity, and a third copies that tag to
 * the units. They share no members and pass data only through components, so the order in which
 * they run decides whether a change reaches the units in the same frame or the next.
 */
#include "game/characters/units/BattleModeSystems.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/PlacingComponents.h"

namespace game {

void BattleModeSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _games = &world.Filter<GameComponent>().End();
    _gamesInBattle = &world.Filter<GameComponent>().Inc<BattleMode>().End();
    _requests = &world.Filter<TryStartBattleMode>().End();
    _aiUnits = &world.Filter<Unit>().Inc<ControlledByAIBrain>().End();
    _battleModes = &world.GetPool<BattleMode>();
    // A scene no map names does not start in battle.
    const MapsConfig* maps = AssetsManager::Settings().MapsConfig.Get();
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!maps || !scene) return;
    // Read once, from the scene active during Init; a later change of scene does not alter it by
    // itself.
    if (const MapConfig* map = maps->FindBySceneName(scene->Name()))
        _alwaysBattleMode = map->BattleModeAtStart;
}

void BattleModeSystem::Run(engine::EcsSystems&) {
    // The desktop's own way in, whatever screen is open.
    if (engine::Input::GetKeyDown(engine::KeyCode::Q)) StartBattleMode();
    if (_alwaysBattleMode) {
        StartBattleMode();
        // Leaving here skips the stop below, so such a map stays in battle even with no AI unit in
        // it.
        return;
    }
    if (EcsFactory::HasAny(*_requests)) StartBattleMode();
    // A start and a stop can meet in one run: a request with no AI unit about leaves nothing.
    if (EcsFactory::HasAny(*_gamesInBattle) && !EcsFactory::HasAny(*_aiUnits)) StopBattleMode();
}

void BattleModeSystem::StartBattleMode() {
    // Add is reached only while no game entity has the tag, so it is not added twice to the same
    // one.
    if (EcsFactory::HasAny(*_gamesInBattle)) return;
    for (int game : *_games) _battleModes->Add(game);
}

void BattleModeSystem::StopBattleMode() {
    for (int game : *_gamesInBattle) _battleModes->Del(game);
}

void UnitBattleModeSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _gamesInBattle = &world.Filter<GameComponent>().Inc<BattleMode>().End();
    _unitsInBattle = &world.Filter<Unit>().Inc<BattleMode>().End();
    // Leaving out picked-up units here matches the removal in Run; otherwise a carried unit would
    // lose the tag and regain it in the same run.
    _freeUnitsOutOfBattle = &world.Filter<Unit>().Exc<BattleMode>().Exc<IsPickUp>().End();
    _battleModes = &world.GetPool<BattleMode>();
    _pickUps = &world.GetPool<IsPickUp>();
}

// Works from the present state rather than from start and stop events, so a unit that appears or
// is put down in mid-battle gets the tag on the next run.
void UnitBattleModeSystem::Run(engine::EcsSystems&) {
    const bool inBattle = EcsFactory::HasAny(*_gamesInBattle);
    for (int unit : *_unitsInBattle)
        if (!inBattle || _pickUps->Has(unit)) _battleModes->Del(unit);
    if (!inBattle) return;
    for (int unit : *_freeUnitsOutOfBattle) _battleModes->Add(unit);
}

void SpawnProjectileBattleModeSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _players = &_world->Filter<ControlledByPlayer>().Inc<RefComponent<WeaponHolder>>().End();
    _shots = &_world->Filter<RefComponent<Shootable>>().Inc<SpawnProjectile>().End();
    _requests = &_world->GetPool<TryStartBattleMode>();
}

void SpawnProjectileBattleModeSystem::Run(engine::EcsSystems&) {
    auto& holders = _world->GetPool<RefComponent<WeaponHolder>>();
    for (int player : *_players) {
        const WeaponHolder* holder = holders.Get(player).Value.Get();
        // Shots are compared by bare entity number below, and numbers from different worlds can
        // coincide, so the weapon must be alive and belong to this world.
        if (!holder || !EcsFactory::IsValid(holder->Weapon) || holder->Weapon.World.lock().get() != _world)
            continue;
        // The entity marked with SpawnProjectile is the weapon itself: if the player holds weapon
        // 12 and entities 7 and 12 are firing, only 12 makes a request. The request goes on a new
        // entity, so the weapon's own components stay untouched.
        for (int shot : *_shots)
            if (shot == holder->Weapon.Id) _requests->Add(_world->NewEntity());
    }
}

}  // namespace game
