/*
 * Two per-frame systems keep the HUD in step with the player's entities: one opens and closes the
 * respawn window, the other hands the health image to the player's Health. Both cache their
 * filters and pools in Init, so Init has to come before Run. The UI is looked up again on every
 * Run, and a frame without one is skipped.
 */
#include "game/meta/ingame/HudSystems.h"

#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/playerspawn/PlayerSpawnComponents.h"
#include "game/characters/units/Unit.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/frame/settings/GameSettings.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/meta/ingame/UI_RespawnPlayer.h"
#include "game/services/audio/AudioConfig.h"

namespace game {

void UpdateRespawnPlayerUISystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _players = &_world->Filter<Unit>().Inc<ControlledByPlayer>().End();
    _sounds = &_world->GetPool<Audio::SpawnSound>();
}

void UpdateRespawnPlayerUISystem::Run(engine::EcsSystems&) {
    UIMain* ui = Facade::UI();
    if (!ui) return;
    const bool playerExists = _players->GetEntitiesCount() > 0;
    // The open window doubles as the memory that this death was handled: while it is open, later
    // frames skip the branch and add no second sound entity.
    if (!playerExists && !ui->IsOpen<UI_RespawnPlayer>()) {
        if (UI_RespawnPlayer* window = ui->Get<UI_RespawnPlayer>()) window->Show();
        const Audio::AudioConfig* audio = Facade::Settings().AudioConfig.Get();
        if (audio) _sounds->Add(_world->NewEntity()).DataType = audio->PlayerDeathSoundDataType;
    }
    if (playerExists && ui->IsOpen<UI_RespawnPlayer>()) ui->Get<UI_RespawnPlayer>()->Hide();
}

void HealthBarHudSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "HealthBarHudSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _players = &world.Filter<ControlledByPlayer>().Inc<RefComponent<Health>>().End();
    _healths = &world.GetPool<RefComponent<Health>>();
}

void HealthBarHudSystem::Run(engine::EcsSystems&) {
    UIMain* ui = Facade::UI();
    if (!ui || !ui->IsOpen<UI_Ingame>()) {
        // Forgetting the open state makes the next opening count as new, so the image is bound
        // again.
        _windowWasOpen = false;
        return;
    }
    const bool wasOpen = _windowWasOpen;
    _windowWasOpen = true;
    // An already open screen is bound again only while a spawn event is pending. The event is just
    // looked at here, not removed.
    if (!_bus->HasEventSingleton<SpawnPlayerEvent>() && wasOpen) return;
    engine::Image* image = ui->Get<UI_Ingame>()->CurrentHealth();
    for (int entity : *_players)
        if (Health* health = _healths->Get(entity).Value.Get()) health->SetView(image);
}

void RegisterHudSystems() {
    SystemRegistry::Register<UpdateRespawnPlayerUISystem>("UpdateRespawnPlayerUISystem");
    SystemRegistry::Register<HealthBarHudSystem>("HealthBarHudSystem");
}

}  // namespace game
