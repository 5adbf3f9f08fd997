#pragma once
/// Runs the player's rope connector: aiming marks a candidate body under the camera's centre, a
/// release marks it (each release spends a use), a second mark ties both with a spring rope; a
/// marked ragdoll character falls and is tied by its nearest limb, and stays down while tied.
/// Keeps the preview line from the gun through the marks and the ropes' lines; a rope goes with
/// either of its bodies.
#include "engine/ecs/Ecs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/characters/player/Player.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/combat/ropeconnector/PhysicConnectorComponents.h"
#include "game/combat/ropeconnector/PhysicConnectorWeapon.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/services/audio/AudioComponents.h"

namespace game {

class PhysicConnectorWeaponSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    static constexpr float kAimDistance = 100.0f;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void UpdateAim();
    void UpdateRelease();
    void UpdateShoot();
    void UpdateCreateDrawers();
    void UpdateDrawers();
    void UpdateConnectors();
    void RegisterRaycast(const engine::RaycastHit& hit, PhysicConnectorSetup& setup);
    void TryCreatePhysicConnector(PhysicConnectorWeapon& tool, PhysicConnectorSetup& setup);
    /// Knocks a marked ragdoll character down; its limb nearest the point, or null.
    engine::Rigidbody* TryActivateRagdoll(int entity, glm::vec3 hitPoint);
    void CreateDrawer(PhysicConnectorWeapon& tool, int toolEntity);
    PhysicConnectorWeapon* HeldTool(int holderEntity, int& weapon) const;
    engine::GameObject* ObjectOf(int entity) const;
    /// A marked point in world space, through the marked body's object.
    glm::vec3 WorldPoint(const std::shared_ptr<CustomPackedEntityWithWorld>& holder, glm::vec3 local) const;
    void Spawned(PhysicConnectorWeapon& tool);
    engine::Camera* MainCamera();

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _aiming = nullptr;
    engine::EcsFilter* _finished = nullptr;
    engine::EcsFilter* _shots = nullptr;
    engine::EcsFilter* _tools = nullptr;
    engine::EcsFilter* _drawers = nullptr;
    engine::EcsFilter* _ropes = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
    engine::EcsPool<RefComponent<PhysicConnectorWeapon>>* _toolRefs = nullptr;
    engine::EcsPool<RefComponent<PhysicConnectorDrawer>>* _drawerRefs = nullptr;
    engine::EcsPool<RefComponent<PhysicConnector>>* _ropeRefs = nullptr;
    engine::EcsPool<PhysicConnectorSetup>* _setups = nullptr;
    engine::EcsPool<PhysicConnectorShoot>* _shoots = nullptr;
    engine::EcsPool<WeaponDataComponent>* _datas = nullptr;
    engine::EcsPool<RefComponent<CollisionCollector>>* _collectors = nullptr;
    engine::EcsPool<RefComponent<CharacterMovement>>* _movements = nullptr;
    engine::EcsPool<RefComponent<SmartRagdoll>>* _ragdolls = nullptr;
    engine::EcsPool<ActiveRagdollTag>* _activeRagdolls = nullptr;
    engine::EcsPool<LockExitRagdoll>* _locks = nullptr;
    engine::EcsPool<GameObjectComponent>* _objects = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
    engine::EcsPool<Audio::SpawnSound>* _sounds = nullptr;
    engine::ObjRef<engine::Camera> _camera;
};

}  // namespace game
