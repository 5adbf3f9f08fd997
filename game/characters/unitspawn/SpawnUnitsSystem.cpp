#include "game/characters/unitspawn/SpawnUnitsSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/ragdoll/RagdollHolder.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/UnitInfo.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

namespace {

// The unit's body is authored inactive, so the scene's registration never saw the parts on it
// (its Targetable, its ragdoll): they join the unit's own entity once the body is awake, where
// they can find the limbs below them and follow the body that really moves. The entity's scene
// object stays the unit's root.
void RegisterBodyParts(engine::GameObject& body, engine::EcsWorld& world, int entity) {
    for (AEcsComponent* part : body.GetComponentsInChildren<AEcsComponent>()) {
        if (part->IsEcsInited) continue;
        part->SetEcsWorld(world);
        part->SetEcsEntity(entity);
        part->InitEcs(world, entity);
    }
}

// While the unit is down its body stands where its hips lie: its own limbs and its body's
// colliders never push each other, or the limbs would lean on the body instead of falling.
void KeepLimbsOffTheBody(engine::GameObject& body) {
    RagdollHolder* holder = body.GetComponentInChildren<RagdollHolder>();
    if (!holder) return;
    for (engine::Collider* own : body.GetComponents<engine::Collider>())
        for (const auto& limb : holder->Colliders())
            if (const engine::Collider* collider = limb.Get())
                if (collider != own) engine::Physics::IgnoreCollision(*own, *collider);
}

}  // namespace

void SpawnUnitsSystem::Init(engine::EcsSystems& systems) {
    _world = systems.GetWorldPtr();
    _requests = &_world->Filter<SpawnUnitObjectData>().End();
    _requestPool = &_world->GetPool<SpawnUnitObjectData>();
    _instantiations = &_world->Filter<SpawnUnitData>().End();
    _instantiationPool = &_world->GetPool<SpawnUnitData>();
    _units = &_world->GetPool<Unit>();
    _brains = &_world->GetPool<ControlledByAIBrain>();
}

void SpawnUnitsSystem::Run(engine::EcsSystems&) {
    // Each new unit starts in a later frame and then asks to be built like any other.
    for (int request : *_instantiations) {
        const SpawnUnitData& spawn = _instantiationPool->Get(request);
        const UnitObject* prefab = spawn.Prefab.Get();
        if (!prefab) {
            engine::Log::Error(
                "SpawnUnitsSystem: a unit spawn request names no UnitObject template; nothing spawns");
            continue;
        }
        engine::Instantiate(prefab, spawn.Position, spawn.Rotation);  // a failure logs why
    }
    for (int request : *_requests) {
        // A unit destroyed between its start and this run has nothing left to build.
        if (UnitObject* unitObject = _requestPool->Get(request).UnitObject.Get()) Build(*unitObject);
    }
}

void SpawnUnitsSystem::Build(UnitObject& unitObject) {
    engine::EcsWorld& world = *_world;
    UnitPhysics* physics = unitObject.UnitPhysics();
    if (!physics) {
        engine::Log::Error("SpawnUnitsSystem: the unit " + unitObject.Name() +
                           " has no UnitPhysics; it is not built");
        return;
    }

    // A unit the scene registered keeps that entity; one made later gets a new one.
    std::shared_ptr<engine::EcsWorld> registeredWorld;
    int entity = -1;
    const bool registered = unitObject.IsEcsInited &&
                            unitObject.PackedEcsEntity().Unpack(registeredWorld, entity) &&
                            registeredWorld.get() == &world;
    if (!registered) entity = world.NewEntity();

    EcsFactory::GetOrCreate<Unit>(entity, world).UnitPhysics = physics;
    EcsFactory::GetOrCreate<ControlledByAIBrain>(entity, world);
    if (unitObject.RequireBattleMode()) EcsFactory::GetOrCreate<AIBrainRequireBattle>(entity, world);
    if (!registered) EcsFactory::RegisterInEcs(unitObject.GetGameObject(), world, entity);

    Stats::StatsInfo stats(unitObject.UnitData().StatsData);
    UnitView* view = unitObject.UnitView();
    AMoveAgent* agent = physics->MoveAgent();
    if (!agent)
        engine::Log::Warning("SpawnUnitsSystem: the unit " + unitObject.Name() +
                             " has no move agent; it stays where its body is and is never locked");
    engine::Transform* body = physics->GetTransform();
    const engine::ObjRef<UnitPhysics> physicsRef(physics);
    auto getClosestPoint = [physicsRef](glm::vec3 from) {
        const UnitPhysics* part = physicsRef.Get();
        return part ? part->GetClosestPoint(from) : from;
    };
    auto info = std::make_shared<UnitInfo>(_world, world.PackEntityWithWorld(entity), unitObject, view, agent,
                                           std::move(getClosestPoint), std::move(stats), body);

    // Registration may have moved the pool's storage: look the unit up again.
    Unit& unit = _units->Get(entity);
    unit.UnitInfo = info;
    unit.Transform = body;

    physics->GetGameObject()->SetActive(true);
    RegisterBodyParts(*physics->GetGameObject(), world, entity);
    KeepLimbsOffTheBody(*physics->GetGameObject());
    if (view) view->Init();

    auto brain = std::make_shared<AIBrain>();
    _brains->Get(entity).Brain = brain;
    brain->Init(unitObject.UnitData().Behaviours, info, _world,
                view ? view->AnimationEventHandler() : nullptr);
}

}  // namespace game
