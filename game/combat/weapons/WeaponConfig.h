#pragma once
/// One weapon or tool, as configured; all of them are loaded from the folder "Weapons".
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Media.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/messages/UIEventListener.h"
#include "game/meta/lootbox/RarityInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class WeaponConfig : public engine::Asset {
public:
    /// The weapon's identity: its catalogue content id, owned-weapon key and analytics id.
    std::string Id;
    std::string Title;
    ::game::RarityType RarityType;
    engine::Sprite Sprite;
    /// The weapon object's template (its weapon view lives on the root).
    engine::ObjRef<engine::GameObject> WeaponPrefab;
    /// The message class sent on every equip.
    UIEventType EquipEvent;
    int32_t AimAnimationParameter = 0;     // kept with the configuration; nothing reads it
    int32_t AttackAnimationParameter = 0;  // kept with the configuration; nothing reads it
    bool ShowInHud = true;
    bool HasAmmo = false;
    int32_t AmmoCount = 10;  ///< uses granted each time the weapon is given
    /// The weapon the weapon bar's switch button equips while this one is held.
    engine::AssetRef<WeaponConfig> SwitchWeaponConfig;

    /// The catalogue tags of the content registered under this weapon's Id, or empty.
    std::string GetTag1() const;
    std::string GetTag2() const;

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Title", Title);
        v("RarityType", RarityType);
        v("Sprite", Sprite);
        v("WeaponPrefab", WeaponPrefab);
        v("EquipEvent", EquipEvent);
        v("AimAnimationParameter", AimAnimationParameter);
        v("AttackAnimationParameter", AttackAnimationParameter);
        v("ShowInHud", ShowInHud);
        v("HasAmmo", HasAmmo);
        v("AmmoCount", AmmoCount);
        v("SwitchWeaponConfig", SwitchWeaponConfig);
    }
};

/// The weapons' shared configuration.
class WeaponsConfig : public engine::Asset {
public:
    /// Given to the player at every spawn, in list order, before the owned weapons.
    std::vector<engine::AssetRef<WeaponConfig>> StartWeapons;

    template <class V>
    void Visit(V& v) {
        v("StartWeapons", StartWeapons);
    }
};

}  // namespace game
