#pragma once
/// Carries out the weapon requests of holders, in three steps over all matching entities: gives
/// the weapons of AddWeapon (listing them and asking to equip the first of the frame), equips the
/// weapon of EquipWeapon (a new weapon object in the holder's hand, its uses, its message) and
/// puts away the weapon of UnequipWeapon.
#include "engine/ecs/Ecs.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/ecs/EcsComponents.h"

#include <memory>

namespace game {

class Shootable;

class EquipWeaponSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// The holder's entry for the weapon, appended with 0 uses when it has none; either way its
    /// HasAmmo is refreshed from the limited-ammo test.
    static std::shared_ptr<WeaponData> GetOrCreateWeaponData(WeaponHolder& holder, WeaponConfig& config);
    /// Clears the holder's configuration, destroys the live weapon's aim preview at once and marks
    /// the weapon entity for destruction (with its children); the holder's Weapon keeps the stale
    /// handle.
    static void RemoveOldWeapon(WeaponHolder& holder);

private:
    void AddStep();
    void EquipStep();
    void UnequipStep();
    void Equip(int holderEntity, WeaponHolder& holder, const EquipWeapon& request);
    /// The shootable's aim preview as an object and entity of its own, a child entity of the weapon.
    void CreateTrajectoryDrawer(int weaponEntity, const Shootable& shootable);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _adds = nullptr;
    engine::EcsFilter* _equips = nullptr;
    engine::EcsFilter* _unequips = nullptr;
    engine::EcsPool<AddWeapon>* _addPool = nullptr;
    engine::EcsPool<EquipWeapon>* _equipPool = nullptr;
    engine::EcsPool<UnequipWeapon>* _unequipPool = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
};

}  // namespace game
