/*
 * Copies the player's work state to the ring each frame while the in-game screen is open. A player
 * with InteractionObjectProgress sets the fill and keeps the view shown; with no such player the
 * view is hidden. Progress is only read here, and the finish event is polled from the bus, so it
 * must still be there when this runs.
 */
#include "game/world/interaction/InteractionObjectHudSystem.h"

#include "game/frame/entry/SharedData.h"
#include "game/frame/ui/UIMain.h"
#include "game/world/hideandseek/UI_HS_Ingame.h"
#include "game/world/interaction/InteractionEvents.h"
#include "game/world/interaction/InteractionObjectHud.h"

namespace game {

void InteractionObjectHudSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "InteractionObjectHudSystem").EventsBus;
    engine::EcsWorld& world = systems.GetWorld();
    _players = &world.Filter<RefComponent<Player>>().End();
    _progress = &world.GetPool<InteractionObjectProgress>();
}

void InteractionObjectHudSystem::Run(engine::EcsSystems&) {
    UIMain* ui = UIMain::Instance();
    if (!ui || !ui->IsOpen<UI_HS_Ingame>()) return;
    const UI_HS_Ingame* ingame = ui->Get<UI_HS_Ingame>();
    InteractionObjectHud* hud = ingame ? ingame->_interactionObjectHud.Get() : nullptr;
    if (!hud) return;
    bool working = false;
    for (int player : *_players) {
        if (!_progress->Has(player)) continue;
        const InteractionObjectProgress& progress = _progress->Get(player);
        // 2 of 5 seconds gives 0.4. A needed time of zero counts as full, which also avoids the
        // division.
        hud->UpdateProcessImageFillAmount(progress.MaxInteractionTime > 0.0f
                                              ? progress.InteractionTime / progress.MaxInteractionTime
                                              : 1.0f);
        working = true;
    }
    hud->SetActiveProcessView(working);
    // Checked apart from the loop because the progress record is already deleted by the time the
    // finish event is raised.
    if (_bus->HasEventSingleton<FinishInteractionObjectEvent>()) hud->PlayDoneAnimation();
}

}  // namespace game
