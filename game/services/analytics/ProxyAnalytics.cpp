#include "game/services/analytics/ProxyAnalytics.h"

#include "game/services/analytics/LocalAnalytics.h"

namespace game {

void ProxyAnalytics::AddEvent(std::string id, AnalyticsData data) {
    LocalAnalytics::Send(AnalyticsRawEvent{std::move(id), std::move(data)});
}

void ProxyAnalytics::PlayerKilled(DamageReason damageReason) {
    AddEvent("Player killed", {{"source", DamageReasonName(damageReason)}});
}

void ProxyAnalytics::WeaponSwapped(const std::string& weaponId) {
    AddEvent("Weapon swapped", {{"weapon id", weaponId}});
}

}  // namespace game
