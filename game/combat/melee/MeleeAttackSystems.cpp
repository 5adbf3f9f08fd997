/*
 * Carries a player's melee attack from button to end by means of the MeleeAttack tag and the
 * StartAttackTime of the weapon. The start system sets both, and the end system takes the tag off
 * once the time since the start reaches the attack's duration. IdleMelee refuses a tagged weapon,
 * so attacks of one weapon do not overlap. The automatic system starts nothing itself: it sets
 * isAttackButton in the shared input, and must therefore run before the start system for the
 * attack to begin in the same frame.
 */
#include "game/combat/melee/MeleeAttackSystems.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/combat/melee/MeleeHitBox.h"
#include "game/combat/weapons/HeldWeapon.h"
#include "game/combat/weapons/ProxyWeapon.h"
#include "game/frame/utils/Helper.h"

namespace game {

namespace {

float Now() {
    // The start stamp and the end test both read this clock, so their difference is the attack's
    // age in seconds.
    return static_cast<float>(engine::Time::TimeSinceStart());
}

// The holder's idle melee weapon and its entity; none while it holds something else, nothing, or
// a weapon in the middle of an attack.
Melee* IdleMelee(int holderEntity, engine::EcsWorld& world,
                 engine::EcsPool<RefComponent<WeaponHolder>>& holders,
                 engine::EcsPool<RefComponent<Melee>>& melees, engine::EcsPool<MeleeAttack>& attacks,
                 int& weaponEntity) {
    const WeaponHolder* holder = holders.Get(holderEntity).Value.Get();
    const std::optional<int> weapon = holder ? LiveWeaponEntity(*holder, world) : std::nullopt;
    if (!weapon || !melees.Has(*weapon) || attacks.Has(*weapon)) return nullptr;
    // Written only once the weapon has passed the tests, so callers look at the returned pointer
    // before they use the entity.
    weaponEntity = *weapon;
    return melees.Get(*weapon).Value.Get();
}

// The holder's entry for the weapon; none (with one error line) for a weapon that was not equipped
// through a holder.
WeaponData* DataOf(int weaponEntity, engine::EcsPool<WeaponDataComponent>& datas, const Melee& melee,
                   const char* who) {
    // The entry stays owned by the component; callers use the bare pointer within their run and do
    // not keep it.
    WeaponData* data = datas.Has(weaponEntity) ? datas.Get(weaponEntity).WeaponData.get() : nullptr;
    if (!data)
        engine::Log::Error(std::string(who) + ": the weapon " + melee.GetGameObject()->Name() +
                           " was not equipped through a holder; it has no uses to spend");
    return data;
}

}  // namespace

void PlayerStartMeleeAttackSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "PlayerStartMeleeAttackSystem").EventsBus.get();
    _world = &systems.GetWorld();
    _players =
        &_world->Filter<ControlledByPlayer>().Inc<RefComponent<WeaponHolder>>().Exc<PlayerInVehicle>().End();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
    _melees = &_world->GetPool<RefComponent<Melee>>();
    _attacks = &_world->GetPool<MeleeAttack>();
    _datas = &_world->GetPool<WeaponDataComponent>();
    _sounds = &_world->GetPool<Audio::SpawnSound>();
}

void PlayerStartMeleeAttackSystem::Run(engine::EcsSystems&) {
    const PlayerInputData* input = _bus->TryGetEventBodySingleton<PlayerInputData>();
    // A button that stays set in later frames starts nothing more with the same weapon until its
    // MeleeAttack tag is gone.
    if (!input || !input->isAttackButton) return;
    for (int entity : *_players) {
        int weapon = 0;
        Melee* melee = IdleMelee(entity, *_world, *_holders, *_melees, *_attacks, weapon);
        if (!melee) continue;
        WeaponData* data = DataOf(weapon, *_datas, *melee, "PlayerStartMeleeAttackSystem");
        // The use is spent after every other test, so an attack refused earlier costs nothing, and
        // a refusal here leaves no tag, animation or sound behind.
        if (!data || !ProxyWeapon::CheckAndSpendAmmo(*data)) continue;
        // The tag and the time stamp below belong together: a tag with the stamp of an old attack
        // would be taken off at the end system's next run.
        _attacks->Add(weapon);
        melee->StartAttackTime = Now();
        if (engine::Animator* animator = melee->Animator.Get())
            animator->SetTrigger(melee->AttackAnimationTriggerName);
        // The sound request gets an entity of its own, so it does not depend on the weapon's
        // entity.
        _sounds->Add(_world->NewEntity()).DataType = melee->AttackSoundType;
    }
}

void EndMeleeAttackSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _attacking = &world.Filter<RefComponent<Melee>>().Inc<MeleeAttack>().End();
    _melees = &world.GetPool<RefComponent<Melee>>();
    _attacks = &world.GetPool<MeleeAttack>();
}

void EndMeleeAttackSystem::Run(engine::EcsSystems&) {
    // An attack started at 10.0 s with an AttackSpeed of 2 lasts 0.5 s and ends in the first run
    // at or after 10.5 s.
    const float now = Now();
    for (int entity : *_attacking) {
        Melee* melee = _melees->Get(entity).Value.Get();
        // A weapon object gone before its entity has no attack left to end on time.
        if (!melee || now - melee->StartAttackTime >= MeleeAttackDuration(*melee)) _attacks->Del(entity);
    }
}

void PlayerAutomaticStartMeleeAttackSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "PlayerAutomaticStartMeleeAttackSystem").EventsBus.get();
    _world = &systems.GetWorld();
    _players =
        &_world->Filter<ControlledByPlayer>().Inc<RefComponent<WeaponHolder>>().Exc<PlayerInVehicle>().End();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
    _melees = &_world->GetPool<RefComponent<Melee>>();
    _attacks = &_world->GetPool<MeleeAttack>();
    _datas = &_world->GetPool<WeaponDataComponent>();
}

void PlayerAutomaticStartMeleeAttackSystem::Run(engine::EcsSystems&) {
    // Not const, unlike in the start system: the button is written back into this shared
    // singleton.
    PlayerInputData* input = _bus->TryGetEventBodySingleton<PlayerInputData>();
    if (!input || input->isAttackButton) return;
    for (int entity : *_players) {
        int weapon = 0;
        const Melee* melee = IdleMelee(entity, *_world, *_holders, *_melees, *_attacks, weapon);
        if (!melee) continue;
        WeaponData* data = DataOf(weapon, *_datas, *melee, "PlayerAutomaticStartMeleeAttackSystem");
        // A weapon refused here is not cast, so one without uses left does not set the button.
        if (!data || !ProxyWeapon::CheckAndSpendAmmo(*data)) continue;
        for (const engine::RaycastHit& hit : CastMeleeHitBox(*melee)) {
            const engine::Collider* collider = hit.GetCollider();
            // A unit's colliders sit on its body, below the root that carries its UnitObject.
            const UnitObject* unit =
                collider ? Helper::GetComponentInParentRecursive<UnitObject>(collider->GetGameObject())
                         : nullptr;
            if (unit && unit->IsEcsInited) {
                input->isAttackButton = true;
                // One unit is enough, since the start system walks all the players on the one
                // shared button.
                return;
            }
        }
    }
}

}  // namespace game
