/*
 * Turns the detonator button into GameObjectDestroy marks on the DieByDetonator entities. Press
 * handles the detonators a player owns and either calls Detonate at once or leaves a wait tag,
 * which Run pairs with the weapon's animation event to call Detonate later.
 */
#include "game/combat/melee/DetonatorSystem.h"

#include "game/characters/input/PlayerInputData.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

void DetonatorSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "DetonatorSystem").EventsBus.get();
    _world = &systems.GetWorld();
    _detonators = &_world->Filter<RefComponent<Detonator>>().Inc<WeaponOwnerData>().End();
    _waitingEvents = &_world->Filter<RefComponent<Detonator>>()
                          .Inc<WaitWeaponAttackEvent>()
                          .Inc<WeaponAttackAnimationEvent>()
                          .End();
    _charges = &_world->Filter<RefComponent<DieByDetonator>>().End();
    _refs = &_world->GetPool<RefComponent<Detonator>>();
    _owners = &_world->GetPool<WeaponOwnerData>();
    _players = &_world->GetPool<ControlledByPlayer>();
    _waits = &_world->GetPool<WaitWeaponAttackEvent>();
    _destroys = &_world->GetPool<GameObjectDestroy>();
}

void DetonatorSystem::Run(engine::EcsSystems&) {
    const PlayerInputData* input = _bus->TryGetEventBodySingleton<PlayerInputData>();
    if (input && input->isDetonatorButton) Press();
    // The wait tag is never taken off: from the first press on, every attack animation event of
    // that detonator blows the charges.
    if (EcsFactory::HasAny(*_waitingEvents)) Detonate();
}

void DetonatorSystem::Press() {
    for (int entity : *_detonators) {
        const engine::EcsPackedEntityWithWorld& owner = _owners->Get(entity).Owner;
        // The world is compared before the id is used, because an entity id means something only
        // in the world it came from and _players belongs to _world.
        if (!EcsFactory::IsValid(owner) || owner.World.lock().get() != _world || !_players->Has(owner.Id))
            continue;
        const Detonator* detonator = _refs->Get(entity).Value.Get();
        if (!detonator) continue;
        engine::Animator* animator = detonator->Animator.Get();
        if (animator && !detonator->AttackAnimationTriggerName.empty())
            animator->SetTrigger(detonator->AttackAnimationTriggerName);
        if (detonator->UseAnimationAttackEvent) {
            // The tag may still be there from an earlier press, so it is added only when absent.
            if (!_waits->Has(entity)) _waits->Add(entity);
        } else {
            Detonate();
        }
    }
}

void DetonatorSystem::Detonate() {
    // Two detonators pressed in one frame both get here; the Has test lets the second pass over
    // charges that are already marked.
    for (int entity : *_charges)
        if (!_destroys->Has(entity)) _destroys->Add(entity);
}

}  // namespace game
