#include "game/services/ads/ProxyAds.h"

#include "game/frame/Facade.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameState.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/modes/SandboxGame.h"

namespace game {

bool ProxyAds::IsLockOnAds(const std::string& id, std::optional<int> maxFreeUseCount,
                           bool isUnlockedByPoints) {
    if (!maxFreeUseCount || isUnlockedByPoints) return false;
    if (Facade::State().GeneralState.IsRewardedAdsDisabled || Lobby::IsLobby()) return false;
    const auto* sandbox = dynamic_cast<const SandboxSharedData*>(Facade::SharedData.get());
    if (!sandbox || sandbox->UnlockAdsItems.contains(id)) return false;
    const auto& counts = sandbox->PlaceItemUseCountDictionary;
    const int placed = counts.ContainsKey(id) ? counts.Get(id) : 0;
    return placed >= *maxFreeUseCount;
}

bool ProxyAds::IsLockOnAds(const ContentComponent& content) {
    const auto* lock = dynamic_cast<const LockOnAdsData*>(content.GetLockData());
    if (!lock) return false;
    const std::string id = content.ContentId();
    const bool unlockedByPoints = Facade::State().ContentsState.GetOrCreate(id).IsUnlockedByPoints;
    return IsLockOnAds(id, lock->MaxFreeUseCount, unlockedByPoints);
}

}  // namespace game
