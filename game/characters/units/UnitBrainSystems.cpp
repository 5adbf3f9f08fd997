/*
 * Drives the brains of AI units through three systems that share the ControlledByAIBrain
 * component. The first starts and updates brains, and clears those that need battle while their
 * unit lacks BattleMode. The second follows the ragdoll tags to lock or free the mover, and
 * restarts the brain when the unit is released. The third handles units marked with
 * GameObjectDestroy: it clears the brain and sends the kill to analytics. Init caches the filters
 * and pools that Run dereferences, so it has to come first.
 */
#include "game/characters/units/UnitBrainSystems.h"

#include "engine/core/Time.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/UnitInfo.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/placing/ObjectPlaceHelper.h"

namespace game {

void UpdateUnitBrainsSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    // The three filters divide the units with a brain component without overlap: those that need
    // battle and have it, those that do not need it, and those that need it and lack it.
    _battleBrainsInBattle =
        &world.Filter<Unit>().Inc<ControlledByAIBrain>().Inc<AIBrainRequireBattle>().Inc<BattleMode>().End();
    _freeBrains = &world.Filter<Unit>().Inc<ControlledByAIBrain>().Exc<AIBrainRequireBattle>().End();
    _battleBrainsOutOfBattle =
        &world.Filter<Unit>().Inc<ControlledByAIBrain>().Inc<AIBrainRequireBattle>().Exc<BattleMode>().End();
    _brains = &world.GetPool<ControlledByAIBrain>();
}

void UpdateUnitBrainsSystem::Run(engine::EcsSystems&) {
    const float deltaTime = engine::Time::DeltaTime();
    auto run = [&](engine::EcsFilter& filter) {
        for (int unit : filter) {
            // Held by value: a behaviour's update may destroy the unit's entity and its brain.
            const std::shared_ptr<AIBrain> brain = _brains->Get(unit).Brain;
            if (!brain) continue;
            // Starting and the first update happen in the same run. The second IsStart check keeps
            // DoUpdate away from a brain that did not start; such a brain is tried again on the
            // next run.
            if (!brain->IsStart()) brain->StartAI();
            if (brain->IsStart()) brain->DoUpdate(deltaTime);
        }
    };
    run(*_battleBrainsInBattle);
    run(*_freeBrains);
    for (int unit : *_battleBrainsOutOfBattle) {
        const std::shared_ptr<AIBrain> brain = _brains->Get(unit).Brain;
        // Brains that are not started are passed over. The argument is false here because the unit
        // lives on and may return to battle; UnitDieSystem passes true.
        if (brain && brain->IsStart()) brain->Clear(false);
    }
}

void UnitRagdollSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _lying = &world.Filter<Unit>()
                  .Inc<ControlledByAIBrain>()
                  .Inc<RefComponent<SmartRagdoll>>()
                  .Inc<ActiveRagdollTag>()
                  .End();
    _standing = &world.Filter<Unit>()
                     .Inc<ControlledByAIBrain>()
                     .Inc<RefComponent<SmartRagdoll>>()
                     .Inc<StopRagdollTag>()
                     .End();
    _units = &world.GetPool<Unit>();
    _brains = &world.GetPool<ControlledByAIBrain>();
}

void UnitRagdollSystem::Run(engine::EcsSystems&) {
    auto agentOf = [&](int unit) -> AMoveAgent* {
        const UnitInfo* info = _units->Get(unit).UnitInfo.get();
        return info ? info->MoveAgent() : nullptr;  // a unit without a mover has nothing to lock
    };
    // The lock is set again on each run for as long as the tag stays.
    for (int unit : *_lying)
        if (AMoveAgent* agent = agentOf(unit)) agent->SetIsLocked(true);
    // This loop comes after the locking one, so a unit that carries both tags in one run ends up
    // unlocked. Unlocking also precedes Restart, so the brain begins with a mover that is free.
    for (int unit : *_standing) {
        if (AMoveAgent* agent = agentOf(unit)) agent->SetIsLocked(false);
        if (const std::shared_ptr<AIBrain> brain = _brains->Get(unit).Brain) brain->Restart();
    }
}

void UnitDieSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _dying = &_world->Filter<Unit>().Inc<ControlledByAIBrain>().Inc<GameObjectDestroy>().End();
    _brains = &_world->GetPool<ControlledByAIBrain>();
}

void UnitDieSystem::Run(engine::EcsSystems&) {
    auto& placeHelpers = _world->GetPool<RefComponent<ObjectPlaceHelper>>();
    auto& reasons = _world->GetPool<LastDamageReason>();
    for (int unit : *_dying) {
        // A unit with an empty brain skips the clearing but is still reported below.
        if (const std::shared_ptr<AIBrain> brain = _brains->Get(unit).Brain) brain->Clear(true);
        std::string monsterId;
        if (placeHelpers.Has(unit))
            if (const ObjectPlaceHelper* helper = placeHelpers.Get(unit).Value.Get())
                monsterId = helper->Title();
        // Without an ObjectPlaceHelper the id stays empty, and without a recorded damage the
        // reason is Unknown. The report goes out on each run that finds the unit in this filter.
        const DamageReason reason = reasons.Has(unit) ? reasons.Get(unit).Reason : DamageReason::Unknown;
        ProxyAnalytics::MonsterKilled(monsterId, reason);
    }
}

}  // namespace game
