#pragma once
/// Where any part of the game reports an analytics event: one operation per event of the catalogue
/// builds its name and properties (names and keys exactly as the services expect them) and queues
/// it. Until the analytics world and its providers land, queued events go to LocalAnalytics.
#include "game/characters/damage/DamageComponents.h"
#include "game/services/analytics/AdRevenueAnalyticsData.h"
#include "game/services/analytics/AnalyticsEvent.h"
#include "game/meta/inventory/ItemConfig.h"
#include "game/meta/rewards/RewardData.h"
#include "game/world/hideandseek/HideAndSeekData.h"

#include <string>
#include <vector>

namespace game {

class ProxyAnalytics {
public:
    /// Queues an event with these properties.
    static void AddEvent(std::string id, AnalyticsData data);

    /// "Player killed" with "source": the reason's name.
    static void PlayerKilled(DamageReason damageReason);
    /// "Monster killed": "monster id" (the unit's catalogue title, or empty), "source": the
    /// reason's name.
    static void MonsterKilled(const std::string& monsterId, DamageReason damageReason);
    /// "Weapon swapped" with "weapon id".
    static void WeaponSwapped(const std::string& weaponId);
    /// "Item map picked": "item id", "title" (the placing tool lifted a placed object).
    static void ItemMapPicked(const std::string& itemId, const std::string& title);
    /// "Item placed": "item id", "title", "source" ("map" for a moved object, "menu" for one placed
    /// from the catalogue), "tag 1", "tag 2", "map id".
    static void ItemPlaced(const std::string& itemId, const std::string& title, const std::string& source,
                           const std::string& tag1, const std::string& tag2);

    /// "WeaponPickup": "type" ("reward" when the pick-up needed a rewarded ad, else "free"),
    /// "itemId".
    static void WeaponPickup(bool forAds, const std::string& itemId);

    /// "Vehicle enter" without properties (the player got into a vehicle).
    static void VehicleEnter();
    /// "Portal player entrance": "mapName" (the current map's title), "portalId" (the portal's title).
    static void PortalPlayerEnter(const std::string& title);
    /// "Vehicle exit" with "source": why the player got out.
    static void VehicleExit(const std::string& source);

    /// "Exit to main menu" without properties (the in-game settings' exit to the lobby).
    static void ExitToMainMenu();
    /// "Map start" with "map name": the map's title.
    static void MapStart(const std::string& mapName);
    /// "HardCurrencyEarn": "placement name" (where the grant came from), "value" (the amount) and
    /// "currencyCount" (the hard currency's count after the grant).
    static void HardCurrencyEarn(const std::string& from, double value);

    /// "Item picked": "item id", "title", "tag 1", "tag 2", "map id" (an entry chosen in the
    /// catalogue).
    static void ItemPicked(const std::string& itemId, const std::string& title, const std::string& tag1,
                           const std::string& tag2);
    /// "HardCurrencyPay": "item id", "title", "map id"; sent only when some amount of the price is
    /// of the settings' hard currency (the same configuration).
    static void TryHardCurrencyPay(const std::vector<ItemData>& price, const std::string& itemId,
                                   const std::string& title);
    /// "LootboxOpen": "item id", "title", "map id", "type" ("final" once the entry is unlocked by
    /// its points, else "shards"), "lootboxId".
    static void LootboxOpen(const std::string& itemId, const std::string& title, bool isUnlockedByPoints,
                            const std::string& lootBoxId);

    /// "HideSeekLevelStart": "chapter id", "level id" (the room's id), "mode type" ("seek" or
    /// "hide").
    static void HideSeekLevelStart(const std::string& chapterId, const std::string& levelId, GameType modeType);
    /// "HideSeekLevelEnd": as HideSeekLevelStart, and "result": "win" or "lose".
    static void HideSeekLevelEnd(const std::string& chapterId, const std::string& levelId, GameType modeType,
                                 bool isWin);
    /// "InterstitialShow": "placement name", "interstitialCount" (the saved count, already counting
    /// this show), "map id".
    static void InterstitialShow(const std::string& placementName);
    /// "RewardShow": "itemId", "rewardCount" (the saved count, already counting this reward),
    /// "tag 1", "tag 2", "map id".
    static void RewardShow(const std::string& itemId, const std::string& tag1, const std::string& tag2);
    /// Queues an ad-revenue record.
    static void AddAdRevenueEvent(AdRevenueAnalyticsData data);

    /// The rewards' item ids joined by ";" (null elements give empty pieces); "" for none.
    static std::string GetItemIdsStringList(const RewardList& rewards);
    /// "Lobby" while the lobby shows, else the running map's title ("unknown" without one).
    static std::string GetMapId();
};

}  // namespace game
