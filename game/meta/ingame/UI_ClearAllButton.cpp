/*
 * Keeps the ad badge in step with the saved rewarded-ads switch and clears the player's objects on
 * a click. A click either clears at once or queues an ad request whose success callback clears
 * later. Both paths end in ClearAllObjects, which works on the world running at that moment.
 */
#include "game/meta/ingame/UI_ClearAllButton.h"

#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/save/GameState.h"
#include "game/services/ads/ProxyAds.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/PlacingComponents.h"

#include <unordered_set>

namespace game {

void UI_ClearAllButton::Update() {
    if (engine::GameObject* badge = _adsView.Get()) {
        const bool show = !Facade::State().GeneralState.IsRewardedAdsDisabled;
        // This runs every frame, so SetActive is called only when the state differs.
        if (badge->ActiveSelf() != show) badge->SetActive(show);
    }
}

void UI_ClearAllButton::OnButton_ClearAll() {
    if (Facade::State().GeneralState.IsRewardedAdsDisabled) {
        ClearAllObjects();
        return;
    }
    // The reward may come much later: by then the scene, and this button, may be gone.
    TryShowAdsRewardEvent request;
    request.ItemId = "deleteAll";
    request.OnSuccessfully = [button = engine::ObjRef<UI_ClearAllButton>(this)] {
        if (UI_ClearAllButton* b = button.Get()) b->ClearAllObjects();
    };
    ProxyAds::AddTryShowAdsRewardEvent(std::move(request));
}

void UI_ClearAllButton::ClearAllObjects() {
    const auto& shared = Facade::SharedData;
    // The world is looked up here, not at the click, because the reward can arrive late. With no
    // live world nothing is cleared and the unlocks stay.
    if (!shared || !shared->World || !shared->World->IsAlive()) return;
    engine::EcsWorld& world = *shared->World;
    engine::EcsFilter& touched =
        world.Filter<ObjectPlayerTouched>().Inc<RefComponent<ObjectPlaceHelper>>().End();
    std::unordered_set<int> destroyed;
    for (int entity : touched) EcsFactory::Destroy(entity, world, destroyed, true);
    if (auto* sandbox = dynamic_cast<SandboxSharedData*>(shared.get())) sandbox->UnlockAdsItems.clear();
}

}  // namespace game
