/*
 * Turns things that happen in the game into named events with ordered properties and queues them
 * in the local journal. The event operations end in AddEvent, while ad-revenue records take their
 * own path through AddAdRevenueEvent. Some operations look up the map id, the saved ad counters or
 * the hard currency count themselves, so the moment of the call decides what is recorded. Key
 * spelling differs between events ("item id" in one, "itemId" in another) and has to be kept as it
 * is.
 */
#include "game/services/analytics/ProxyAnalytics.h"

#include "game/frame/Facade.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/settings/MapsConfig.h"
#include "game/meta/inventory/ProxyInventory.h"
#include "game/services/analytics/LocalAnalytics.h"

namespace game {

// Takes both arguments by value and moves them on, so temporaries reach the journal without
// another copy.
void ProxyAnalytics::AddEvent(std::string id, AnalyticsData data) {
    LocalAnalytics::Send(AnalyticsRawEvent{std::move(id), std::move(data)});
}

void ProxyAnalytics::PlayerKilled(DamageReason damageReason) {
    AddEvent("Player killed", {{"source", DamageReasonName(damageReason)}});
}

void ProxyAnalytics::MonsterKilled(const std::string& monsterId, DamageReason damageReason) {
    AddEvent("Monster killed", {{"monster id", monsterId}, {"source", DamageReasonName(damageReason)}});
}

void ProxyAnalytics::WeaponSwapped(const std::string& weaponId) {
    AddEvent("Weapon swapped", {{"weapon id", weaponId}});
}

void ProxyAnalytics::ItemMapPicked(const std::string& itemId, const std::string& title) {
    AddEvent("Item map picked", {{"item id", itemId}, {"title", title}});
}

void ProxyAnalytics::ItemPlaced(const std::string& itemId, const std::string& title,
                                const std::string& source, const std::string& tag1, const std::string& tag2) {
    AddEvent("Item placed", {{"item id", itemId},
                             {"title", title},
                             {"source", source},
                             {"tag 1", tag1},
                             {"tag 2", tag2},
                             {"map id", GetMapId()}});
}

void ProxyAnalytics::WeaponPickup(bool forAds, const std::string& itemId) {
    // The conditional yields a plain character pointer; the wrapper makes it explicit that the
    // property holds text.
    AddEvent("WeaponPickup", {{"type", std::string(forAds ? "reward" : "free")}, {"itemId", itemId}});
}

std::string ProxyAnalytics::GetItemIdsStringList(const RewardList& rewards) {
    std::string text;
    for (size_t i = 0; i < rewards.size(); ++i) {
        // The separator depends on the position and not on the content, so a null reward keeps its
        // place: "a", null, "b" give "a;;b".
        if (i > 0) text += ";";
        if (rewards[i]) text += rewards[i]->ItemId();
    }
    return text;
}

void ProxyAnalytics::VehicleEnter() {
    AddEvent("Vehicle enter", {});
}

void ProxyAnalytics::PortalPlayerEnter(const std::string& title) {
    AddEvent("Portal player entrance",
             {{"mapName", Facade::Settings().GetCurrentSceneTitle()}, {"portalId", title}});
}

void ProxyAnalytics::VehicleExit(const std::string& source) {
    AddEvent("Vehicle exit", {{"source", source}});
}

void ProxyAnalytics::ExitToMainMenu() {
    AddEvent("Exit to main menu", {});
}

void ProxyAnalytics::MapStart(const std::string& mapName) {
    AddEvent("Map start", {{"map name", mapName}});
}

void ProxyAnalytics::HardCurrencyEarn(const std::string& from, double value) {
    const ItemConfig* hard = Facade::Settings().HardItemConfig.Get();
    // Reads the inventory at the time of the call, so the grant has to be booked first: with 100
    // held and 50 granted, a call afterwards records value 50 and currencyCount 150. Without a
    // configured hard currency the count is 0.
    const double count = hard ? ProxyInventory::GetItemCount(hard->Id) : 0.0;
    AddEvent("HardCurrencyEarn", {{"placement name", from}, {"value", value}, {"currencyCount", count}});
}

void ProxyAnalytics::ItemPicked(const std::string& itemId, const std::string& title, const std::string& tag1,
                                const std::string& tag2) {
    AddEvent("Item picked",
             {{"item id", itemId}, {"title", title}, {"tag 1", tag1}, {"tag 2", tag2}, {"map id", GetMapId()}});
}

void ProxyAnalytics::TryHardCurrencyPay(const std::vector<ItemData>& price, const std::string& itemId,
                                        const std::string& title) {
    const ItemConfig* hard = Facade::Settings().HardItemConfig.Get();
    // Besides skipping the event when no hard currency is configured, this keeps a price entry
    // with an empty reference from matching null below.
    if (!hard) return;
    for (const ItemData& item : price)
        if (item.Config.Get() == hard) {
            AddEvent("HardCurrencyPay", {{"item id", itemId}, {"title", title}, {"map id", GetMapId()}});
            // Stops at the first match, so a price that lists the hard currency twice still gives
            // one event.
            return;
        }
}

void ProxyAnalytics::LootboxOpen(const std::string& itemId, const std::string& title, bool isUnlockedByPoints,
                                 const std::string& lootBoxId) {
    AddEvent("LootboxOpen", {{"item id", itemId},
                             {"title", title},
                             {"map id", GetMapId()},
                             {"type", std::string(isUnlockedByPoints ? "final" : "shards")},
                             {"lootboxId", lootBoxId}});
}

namespace {
// Any type other than SEEK reads as "hide", so a further GameType value would need its own case
// here to be told apart.
const char* ModeTypeName(GameType type) { return type == GameType::SEEK ? "seek" : "hide"; }
}  // namespace

void ProxyAnalytics::HideSeekLevelStart(const std::string& chapterId, const std::string& levelId,
                                        GameType modeType) {
    AddEvent("HideSeekLevelStart",
             {{"chapter id", chapterId}, {"level id", levelId}, {"mode type", std::string(ModeTypeName(modeType))}});
}

void ProxyAnalytics::HideSeekLevelEnd(const std::string& chapterId, const std::string& levelId, GameType modeType,
                                      bool isWin) {
    // The first three properties use the same keys as HideSeekLevelStart, which lets a start be
    // matched with its end; change them together.
    AddEvent("HideSeekLevelEnd", {{"chapter id", chapterId},
                                  {"level id", levelId},
                                  {"mode type", std::string(ModeTypeName(modeType))},
                                  {"result", std::string(isWin ? "win" : "lose")}});
}

void ProxyAnalytics::InterstitialShow(const std::string& placementName) {
    // The counter is only read here, so the caller has to raise it first: the third show is
    // recorded as 3 only if the state already says 3.
    AddEvent("InterstitialShow", {{"placement name", placementName},
                                  {"interstitialCount", Facade::State().StatisticState.InterstitialAdsCounter},
                                  {"map id", GetMapId()}});
}

void ProxyAnalytics::RewardShow(const std::string& itemId, const std::string& tag1, const std::string& tag2) {
    // As with InterstitialShow, the saved counter must be raised before this call.
    AddEvent("RewardShow", {{"itemId", itemId},
                            {"rewardCount", Facade::State().StatisticState.RewardedAdsCounter},
                            {"tag 1", tag1},
                            {"tag 2", tag2},
                            {"map id", GetMapId()}});
}

void ProxyAnalytics::AddAdRevenueEvent(AdRevenueAnalyticsData data) { LocalAnalytics::SendAdRevenue(std::move(data)); }

std::string ProxyAnalytics::GetMapId() {
    // The lobby test comes first, so a map configuration still held in the shared data cannot
    // replace "Lobby".
    if (Lobby::IsLobby()) return "Lobby";
    // Shared data that is absent and shared data without a current map both give "unknown", so
    // neither pointer is followed while null.
    const auto& shared = Facade::SharedData;
    // The settings' current-title rule says "unknown" for a scene without a map entry too.
    return shared && shared->CurrentMapConfig ? shared->CurrentMapConfig->Title : std::string("unknown");
}

}  // namespace game
