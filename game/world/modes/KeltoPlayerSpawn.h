#pragma once
/// The Kelto scene's player: its pipeline has no spawn systems, so this scene object makes the
/// player from its configuration where it stands, once the scene's world runs, and hands it its
/// weapon.
#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/characters/player/PlayerConfig.h"
#include "game/combat/weapons/WeaponConfig.h"

namespace game {

class KeltoPlayerSpawn final : public engine::Component {
public:
    engine::AssetRef<::game::PlayerConfig> PlayerConfig;
    engine::AssetRef<::game::WeaponConfig> WeaponConfig;  // none: the player starts empty-handed

    template <class V>
    void Visit(V& v) {
        v("PlayerConfig", PlayerConfig);
        v("WeaponConfig", WeaponConfig);
    }

    /// Makes the player once; no configuration: one error line and no player.
    void Start() override;
};

}  // namespace game
