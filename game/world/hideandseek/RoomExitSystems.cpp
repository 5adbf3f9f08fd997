/*
 * Turns physics triggers and camera rays into the two steps of leaving a room. One system reads
 * trigger events and raises EnterRoomExitEvent when the player walks into an exit. The other lets
 * an entity with HasRoomExitKey unlock the exit it looks at, tagging that exit
 * WasRoomExitActivated and then firing its OnUnlock. The two share no fields and meet only at the
 * exit's entity.
 */
#include "game/world/hideandseek/RoomExitSystems.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/hideandseek/RoomExitEvents.h"
#include "game/world/interaction/InteractionComponents.h"

namespace game {

void EnterRoomExitSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "EnterRoomExitSystem").EventsBus;
    engine::EcsWorld& world = systems.GetWorld();
    _triggers = &world.Filter<PhysicTriggerData>().End();
    _triggerData = &world.GetPool<PhysicTriggerData>();
    _exits = &world.GetPool<RefComponent<HideAndSeekRoomExit>>();
    _players = &world.GetPool<ControlledByPlayer>();
}

void EnterRoomExitSystem::Run(engine::EcsSystems&) {
    for (int event : *_triggers) {
        const PhysicTriggerData& data = _triggerData->Get(event);
        if (data.mode != PhysicTriggerData::Mode::Enter) continue;
        // No collector check runs before this system, so an event may outlive its entities.
        if (!data.firstEntity.IsValid() || !data.otherEntity.IsValid()) continue;
        const engine::Collider* touching = data.triggerCollider.Get();
        // A trigger collider touching the exit does not count as walking in, nor does a collider
        // destroyed since the event.
        if (!touching || touching->IsTrigger()) continue;
        // The roles are fixed: the exit is the first entity and the player the other one, so a
        // reversed pair is ignored.
        if (!_exits->Has(data.firstEntity) || !_players->Has(data.otherEntity)) continue;
        _bus->NewEventSingleton<EnterRoomExitEvent>();
    }
}

void ActivationRoomExitSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _keyHolders = &world.Filter<CameraRaycastData>().Inc<HasRoomExitKey>().End();
    _rays = &world.GetPool<CameraRaycastData>();
}

std::vector<std::type_index> ActivationRoomExitSystem::InputTypes() const {
    return TypesOf<CameraRaycastData>();
}

void ActivationRoomExitSystem::Run(engine::EcsSystems&) {
    const HideAndSeekConfig* config = AssetsManager::Settings().HideAndSeekConfig.Get();
    // Without a config asset the reach falls back to the struct's own default.
    const float reach =
        config ? config->RoomExitActivateDistance : HideAndSeekConfig{}.RoomExitActivateDistance;
    for (int holder : *_keyHolders) {
        const CameraRaycastData& ray = _rays->Get(holder);
        if (!EcsFactory::IsValid(ray.Entity)) continue;
        const engine::EcsPackedEntityWithWorld& target = ray.Entity->PackedEntity;
        if (!EcsFactory::Has<RefComponent<HideAndSeekRoomExit>>(target)) continue;
        if (EcsFactory::Has<WasRoomExitActivated>(target)) continue;
        // A hit at exactly the reach still unlocks.
        if (ray.RaycastHit.Distance > reach) continue;
        const engine::Collider* collider = ray.RaycastHit.GetCollider();
        // The marker must sit on the same object as the hit collider, so looking at an unmarked
        // part of the exit does nothing.
        if (!collider || !collider->GetGameObject()->GetComponent<HideAndSeekRoomExitCollider>()) continue;
        // Tagged before the listeners run, so the exit already counts as unlocked during OnUnlock
        // and later frames skip it.
        target.World.lock()->GetPool<WasRoomExitActivated>().Add(target.Id);
        if (HideAndSeekRoomExit* exit =
                EcsFactory::Get<RefComponent<HideAndSeekRoomExit>>(target).Value.Get())
            exit->OnUnlock.Invoke();
    }
}

}  // namespace game
