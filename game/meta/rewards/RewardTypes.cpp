/*
 * Makes the reward kinds and the UI components around them known to the engine, and installs the
 * hook that queues the first-use rewards. RewardData is the root, and each kind is registered with
 * it as the base. A new kind needs its own entry here before content can name it.
 */
#include "game/meta/rewards/RewardTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/Facade.h"
#include "game/frame/save/ContentsState.h"
#include "game/frame/settings/GameSettings.h"
#include "game/meta/inventory/InventoryPanelUI.h"
#include "game/meta/lootbox/OpenLootBox.h"
#include "game/meta/lootbox/UI_LootBoxes.h"
#include "game/meta/rewards/AdsRewards.h"
#include "game/meta/rewards/ContentRewards.h"
#include "game/meta/rewards/InventoryRewards.h"
#include "game/meta/rewards/MapRewards.h"
#include "game/meta/rewards/ProxyReward.h"
#include "game/meta/rewards/ScreenRewards.h"
#include "game/meta/rewards/WeaponRewards.h"
#include "game/meta/shop/UI_Reward.h"

namespace game {

void RegisterRewardTypes() {
    ENGINE_REGISTER_ROOT(RewardData);
    ENGINE_REGISTER_TYPE(ChangeMap, RewardData);
    ENGINE_REGISTER_TYPE(DisableBannerAds, RewardData);
    ENGINE_REGISTER_TYPE(DisableInterstitialAds, RewardData);
    ENGINE_REGISTER_TYPE(DisableRewardedAds, RewardData);
    ENGINE_REGISTER_TYPE(GiveInventoryItems, RewardData);
    ENGINE_REGISTER_TYPE(GiveWeapon, RewardData);
    ENGINE_REGISTER_TYPE(OpenLootBoxesUI, RewardData);
    ENGINE_REGISTER_TYPE(OpenLootBox, RewardData);
    ENGINE_REGISTER_TYPE(GiveOwnedWeapon, RewardData);
    ENGINE_REGISTER_TYPE(ShowRateUs, RewardData);
    ENGINE_REGISTER_TYPE(SpawnItem, RewardData);
    ENGINE_REGISTER_TYPE(UnlockItem, RewardData);
    engine::RegisterComponent<InventoryPanelUI, UIPanel>("InventoryPanelUI");
    engine::RegisterComponent<UI_RewardCell, engine::Component>("UI_RewardCell");
    engine::RegisterComponent<UI_Reward, UIComponent>("UI_Reward");
    engine::RegisterComponent<UI_LootBoxes, UIComponent>("UI_LootBoxes");
    // ContentsState gets a callback, so this function is what ties it to the reward queue. The
    // settings are read when the callback runs, not at registration, so a config that is set later
    // is still found. Without a config nothing is queued.
    ContentsState::QueueFirstUseRewards = [] {
        if (const ContentsConfig* contents = Facade::Settings().ContentsConfig.Get())
            ProxyReward::AddEvents(contents->FirstUseContentRewards);
    };
}

}  // namespace game
