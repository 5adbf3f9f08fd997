#pragma once
/// Where any part of the game reports an analytics event: one operation per event of the catalogue
/// builds its name and properties (names and keys exactly as the services expect them) and queues
/// it. Until the analytics world and its providers land, queued events go to LocalAnalytics.
#include "game/characters/damage/DamageComponents.h"
#include "game/services/analytics/AnalyticsEvent.h"

#include <string>

namespace game {

class ProxyAnalytics {
public:
    /// Queues an event with these properties.
    static void AddEvent(std::string id, AnalyticsData data);

    /// "Player killed" with "source": the reason's name.
    static void PlayerKilled(DamageReason damageReason);
    /// "Weapon swapped" with "weapon id".
    static void WeaponSwapped(const std::string& weaponId);
};

}  // namespace game
