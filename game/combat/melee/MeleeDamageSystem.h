#pragma once
/// The strikes of melee weapons: at each hit event of an attack, every health in the weapon's hit
/// box that is not on the attacker's side takes the weapon's damage once, its body is pushed away
/// from the weapon, and the hit effect shows where the weapon met it.
#include "engine/ecs/Ecs.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/characters/health/Health.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/Targetable.h"
#include "game/combat/melee/Melee.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponData.h"

#include <vector>

namespace game {

class MeleeDamageSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// With `raiseBattleMode`, every strike asks for battle mode (TryStartBattleMode); only the
    /// sandbox pipeline consumes that request.
    explicit MeleeDamageSystem(bool raiseBattleMode) : _raiseBattleMode(raiseBattleMode) {}

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Strike(int weaponEntity, const Melee& melee);
    BattleSide AttackerSide(int weaponEntity) const;
    void Hit(const Melee& melee, const engine::RaycastHit& hit, BattleSide attacker,
             std::vector<const Health*>& handled);

    bool _raiseBattleMode = false;
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _strikes = nullptr;
    engine::EcsPool<RefComponent<Melee>>* _melees = nullptr;
    engine::EcsPool<WeaponOwnerData>* _owners = nullptr;
    engine::EcsPool<RefComponent<Targetable>>* _targetables = nullptr;
    engine::EcsPool<TryStartBattleMode>* _battleRequests = nullptr;
};

}  // namespace game
