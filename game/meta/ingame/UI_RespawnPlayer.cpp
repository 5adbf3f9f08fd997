/*
 * Connects the window's button to a handler that raises SpawnPlayerEvent on the running scene's
 * bus and then queues an interstitial. The click listener lives from Start to OnDestroy and is
 * removed by its token.
 */
#include "game/meta/ingame/UI_RespawnPlayer.h"

#include "engine/core/Log.h"
#include "game/characters/playerspawn/PlayerSpawnComponents.h"
#include "game/frame/Facade.h"
#include "game/services/ads/ProxyAds.h"

namespace game {

void UI_RespawnPlayer::Start() {
    if (engine::Button* button = _button.Get())
        _clickToken = button->onClick.AddListener([this] { OnRespawnButtonClicked(); });
}

void UI_RespawnPlayer::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
}

void UI_RespawnPlayer::OnRespawnButtonClicked() {
    const auto& shared = Facade::SharedData;
    // Without a bus no spawn can be requested, so the ad is not requested either.
    if (!shared || !shared->EventsBus) {
        engine::Log::Warning("UI_RespawnPlayer: no running scene to respawn the player in");
        return;
    }
    shared->EventsBus->NewEventSingleton<SpawnPlayerEvent>();
    ProxyAds::AddTryShowAdsInterstitialEvent("respawn player");
}

}  // namespace game
