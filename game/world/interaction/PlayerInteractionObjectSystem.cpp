/*
 * Takes a player from standing near an interaction object, through timed work on it, to finishing
 * it. Trigger events maintain the list of nearby objects, Start opens a progress record when the
 * camera ray names one of them, and Progress adds time until the object is finished or the
 * conditions fail. The presence of InteractionObjectProgress decides whether a player is idle or
 * working. The camera ray must be written before this runs, and the finish event is the signal to
 * other systems.
 */
#include "game/world/interaction/PlayerInteractionObjectSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"
#include "game/meta/waypoints/WaypointMarkerTags.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/interaction/InteractionEvents.h"

#include <algorithm>

namespace game {

void PlayerInteractionObjectSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "PlayerInteractionObjectSystem").EventsBus;
    engine::EcsWorld& world = systems.GetWorld();
    _world = &world;
    _triggers = &world.Filter<PhysicTriggerData>().End();
    // Excluding InteractionObjectProgress keeps a working player out of Start, so a player works
    // on one object at a time.
    _idle = &world.Filter<ControlledByPlayer>()
                 .Inc<CameraRaycastData>()
                 .Inc<InteractionObjectNearby>()
                 .Exc<InteractionObjectProgress>()
                 .End();
    // InteractionObjectNearby is deliberately not required: a player who has left all triggers
    // must still be visited so that the progress gets removed.
    _working =
        &world.Filter<ControlledByPlayer>().Inc<CameraRaycastData>().Inc<InteractionObjectProgress>().End();
    _triggerData = &world.GetPool<PhysicTriggerData>();
    _players = &world.GetPool<ControlledByPlayer>();
    _objects = &world.GetPool<RefComponent<InteractionObject>>();
    _rays = &world.GetPool<CameraRaycastData>();
    _nearby = &world.GetPool<InteractionObjectNearby>();
    _progress = &world.GetPool<InteractionObjectProgress>();
}

std::vector<std::type_index> PlayerInteractionObjectSystem::InputTypes() const {
    return TypesOf<CameraRaycastData, PhysicTriggerData, PlayerInteractionObject>();
}

std::vector<std::type_index> PlayerInteractionObjectSystem::OutputTypes() const {
    return TypesOf<InteractionObjectNearby, InteractionObjectProgress, FinishInteractionObject,
                   HideWaypointMarkerView>();
}

// Proximity goes first so that both later steps judge by this frame's enters and exits.
void PlayerInteractionObjectSystem::Run(engine::EcsSystems&) {
    Proximity();
    Start();
    Progress();
}

void PlayerInteractionObjectSystem::Proximity() {
    for (int event : *_triggers) {
        const PhysicTriggerData& data = _triggerData->Get(event);
        // No collector check runs in these pipelines, so an event may outlive its entities.
        if (!data.firstEntity.IsValid() || !data.otherEntity.IsValid()) continue;
        const engine::Collider* touching = data.triggerCollider.Get();
        // Only solid colliders count as touching; a trigger overlapping the object's trigger does
        // not make the player near.
        if (!touching || touching->IsTrigger()) continue;
        // The pair is read in one order only: the object as first entity, the player as the other.
        // Events that do not fit are skipped.
        const int object = data.firstEntity;
        const int player = data.otherEntity;
        if (!_players->Has(player) || !_objects->Has(object)) continue;
        if (data.mode == PhysicTriggerData::Mode::Enter) {
            InteractionObjectNearby& nearby =
                _nearby->Has(player) ? _nearby->Get(player) : _nearby->Add(player);
            if (!nearby.ListEntities) nearby.ListEntities = std::make_shared<ListEcsPackedEntityWithWorld>();
            // A repeated Enter keeps a single entry for the object.
            if (!nearby.ListEntities->Contains(object)) nearby.ListEntities->Add(object, *_world);
        } else if (_nearby->Has(player)) {
            InteractionObjectNearby& nearby = _nearby->Get(player);
            if (nearby.ListEntities) nearby.ListEntities->Remove(object);
            // An empty list removes the record itself, which takes the player out of the idle
            // filter and makes Progress drop any work under way.
            if (!nearby.ListEntities || nearby.ListEntities->Entities.empty()) _nearby->Del(player);
        }
    }
}

// Used both to start work and to continue it, so an object that is finished, stops being a goal or
// leaves the view ray is refused in either case.
bool PlayerInteractionObjectSystem::CanWorkOn(const engine::EcsPackedEntityWithWorld& object,
                                              const CameraRaycastData& ray) const {
    if (!EcsFactory::Has<RefComponent<InteractionObject>>(object)) return false;
    if (EcsFactory::Has<FinishInteractionObject>(object)) return false;
    if (!EcsFactory::Has<PlayerInteractionObject>(object)) return false;
    // Being near is not enough: the ray has to name this very object, which also picks one out
    // when several triggers overlap.
    return EcsFactory::IsValid(ray.Entity) && ray.Entity->PackedEntity == object;
}

void PlayerInteractionObjectSystem::Start() {
    for (int player : *_idle) {
        const CameraRaycastData& ray = _rays->Get(player);
        const InteractionObjectNearby& nearby = _nearby->Get(player);
        if (!nearby.ListEntities) continue;
        for (const engine::EcsPackedEntityWithWorld& object : nearby.ListEntities->Entities) {
            if (!CanWorkOn(object, ray)) continue;
            InteractionObjectProgress& progress = _progress->Add(player);
            progress.Current = object;
            progress.InteractionTime = 0.0f;
            const InteractionObject* component =
                EcsFactory::Get<RefComponent<InteractionObject>>(object).Value.Get();
            // Copied at the start, so changing the object's InteractionTime later does not affect
            // work in progress. A missing component gives 0, which finishes on the first counted
            // step.
            progress.MaxInteractionTime = component ? component->InteractionTime : 0.0f;
            break;
        }
    }
}

// Counts frame time towards the needed seconds. With 5 seconds needed and frames of 0.5, the tenth
// step reaches 5.0 and finishes the object.
void PlayerInteractionObjectSystem::Progress() {
    const float deltaTime = engine::Time::DeltaTime();
    for (int player : *_working) {
        if (!_nearby->Has(player)) {
            _progress->Del(player);
            continue;
        }
        InteractionObjectProgress& progress = _progress->Get(player);
        const InteractionObjectNearby& nearby = _nearby->Get(player);
        const bool inside =
            nearby.ListEntities &&
            std::find(nearby.ListEntities->Entities.begin(), nearby.ListEntities->Entities.end(),
                      progress.Current) != nearby.ListEntities->Entities.end();
        // Interrupted work is discarded, not paused: looking away after 4 of 5 seconds means
        // starting again from 0.
        if (!inside || !CanWorkOn(progress.Current, _rays->Get(player))) {
            _progress->Del(player);
            continue;
        }
        progress.InteractionTime += deltaTime;
        if (progress.InteractionTime < progress.MaxInteractionTime) continue;
        // Copied out first, since deleting the record on the next line ends the life of what the
        // reference points to.
        const engine::EcsPackedEntityWithWorld object = progress.Current;
        // Deleted before Finish, so OnEndEvent listeners already find the player without a
        // progress record.
        _progress->Del(player);
        Finish(object);
    }
}

void PlayerInteractionObjectSystem::Finish(const engine::EcsPackedEntityWithWorld& object) {
    // The lock is taken before the listeners run and keeps the world alive until the tags below
    // are written.
    const std::shared_ptr<engine::EcsWorld> world = object.World.lock();
    if (InteractionObject* component = EcsFactory::Get<RefComponent<InteractionObject>>(object).Value.Get())
        component->OnEndEvent.Invoke();
    // A listener may have taken the object away.
    if (EcsFactory::IsValid(object)) {
        // This tag makes CanWorkOn refuse the object from now on, which is what keeps OnEndEvent
        // from being invoked again here. GetOrCreate tolerates a listener having added the tag
        // already.
        EcsFactory::GetOrCreate<FinishInteractionObject>(object.Id, *world);
        EcsFactory::GetOrCreate<HideWaypointMarkerView>(object.Id, *world);
    }
    // Raised even when a listener removed the object, so the done animation does not depend on the
    // object surviving.
    _bus->NewEventSingleton<FinishInteractionObjectEvent>();
}

}  // namespace game
