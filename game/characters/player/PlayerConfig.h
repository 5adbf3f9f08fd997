#pragma once
/// The player character's configuration: its template, its death ragdoll and its stats.
#include "engine/content/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/stats/StatsConfig.h"

namespace game {

class PlayerConfig : public engine::Asset {
public:
    /// The player's object template; its root carries a Player and a Health.
    engine::ObjRef<engine::GameObject> PlayerPrefab;
    /// The template of the player's death ragdoll.
    engine::ObjRef<engine::GameObject> PlayerRagdollPrefab;
    Stats::StatsData StatsData;

    template <class V>
    void Visit(V& v) {
        v("PlayerPrefab", PlayerPrefab);
        v("PlayerRagdollPrefab", PlayerRagdollPrefab);
        v("StatsData", StatsData);
    }
};

}  // namespace game
