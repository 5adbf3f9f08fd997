/*
 * Turns calls from the game into entities of the ads world and answers whether content is locked
 * behind an ad. A request only adds a component, which the ads systems act on when they run, so no
 * ad opens during the call. These adding calls need a live Ads instance. The lock checks leave the
 * ads world alone and read the game state and the running sandbox's counters.
 */
#include "game/services/ads/ProxyAds.h"

#include "game/frame/Facade.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameState.h"
#include "game/meta/pickups/PickUpItem.h"
#include "game/services/ads/Ads.h"
#include "game/services/ads/CooldownComponents.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/modes/SandboxGame.h"

namespace game::Ads {

void ProxyAds::AddTryShowAdsInterstitialEvent(const std::string& placementName) {
    engine::EcsWorld& world = Ads::Instance()->World();
    world.GetPool<TryShowAdsInterstitialEvent>().Add(world.NewEntity()).PlacementName = placementName;
}

void ProxyAds::AddTryShowAdsRewardEvent(std::function<void()> onSuccessfully, const std::string& itemId,
                                        const std::string& tag1, const std::string& tag2) {
    TryShowAdsRewardEvent request;
    request.OnSuccessfully = std::move(onSuccessfully);
    request.ItemId = itemId;
    request.Tag1 = tag1;
    request.Tag2 = tag2;
    // The placement name, source and value keep their defaults on this path; a caller that needs
    // them fills the event and uses the other overload.
    AddTryShowAdsRewardEvent(std::move(request));
}

void ProxyAds::AddTryShowAdsRewardEvent(TryShowAdsRewardEvent request) {
    engine::EcsWorld& world = Ads::Instance()->World();
    world.GetPool<TryShowAdsRewardEvent>().Add(world.NewEntity()) = std::move(request);
}

void ProxyAds::AddForceRestartCooldownAdsInterstitial(float restartTime) {
    engine::EcsWorld& world = Ads::Instance()->World();
    auto& restarts = world.GetPool<ForceRestartCooldown>();
    // Until AdsInterstitialSystem has made its tagged entity, the loop finds nothing and the
    // restart has no effect; that entity then begins with the start pause.
    for (const int entity : world.Filter<AdsInterstitialTag>().End()) {
        // A restart still waiting on the entity is reused, so of two made before it is applied the
        // later value wins.
        ForceRestartCooldown& restart = restarts.Has(entity) ? restarts.Get(entity) : restarts.Add(entity);
        restart.RestartTime = restartTime;
    }
}

bool ProxyAds::IsLockOnAds(const std::string& id, std::optional<int> maxFreeUseCount,
                           bool isUnlockedByPoints) {
    // No limit means no ad lock at all, while a limit of 0 locks from the start, since 0 placed
    // already reaches it.
    if (!maxFreeUseCount || isUnlockedByPoints) return false;
    if (Facade::State().GeneralState.IsRewardedAdsDisabled || Lobby::IsLobby()) return false;
    const auto* sandbox = dynamic_cast<const SandboxSharedData*>(Facade::SharedData.get());
    if (!sandbox || sandbox->UnlockAdsItems.contains(id)) return false;
    const auto& counts = sandbox->PlaceItemUseCountDictionary;
    // An id that was never placed counts as 0. With a limit of 3, the entry is free at 2 placed
    // and locked at 3.
    const int placed = counts.ContainsKey(id) ? counts.Get(id) : 0;
    return placed >= *maxFreeUseCount;
}

bool ProxyAds::IsLockOnAds(const ContentComponent& content) {
    const auto* lock = dynamic_cast<const LockOnAdsData*>(content.GetLockData());
    // Tested before the saved state is asked for, so entries without an ad lock do not get a state
    // created for them.
    if (!lock) return false;
    const std::string id = content.ContentId();
    const bool unlockedByPoints = Facade::State().ContentsState.GetOrCreate(id).IsUnlockedByPoints;
    return IsLockOnAds(id, lock->MaxFreeUseCount, unlockedByPoints);
}

// No use count, points or sandbox scene matter here: a marked pick-up is locked from its first
// use.
bool ProxyAds::IsLockOnAds(const PickUpItem& item) {
    return item.ForAds && !Facade::State().GeneralState.IsRewardedAdsDisabled;
}

}  // namespace game::Ads
