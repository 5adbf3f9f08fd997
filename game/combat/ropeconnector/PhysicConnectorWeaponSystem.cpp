/*
 * Ties two bodies with a spring rope over two aimed shots, and keeps the rope and its preview line
 * up to date. While a player aims, the body in front of the camera is written to the tool's
 * PhysicConnectorSetup; releasing the aim adds PhysicConnectorShoot to the tool. The first shot
 * fixes the first body, the second creates the joint and drops the setup. Marks are entity handles
 * with local points, so they follow moving objects and are tested again before use. Preview and
 * rope objects are marked for destruction once what they depend on is gone.
 */
#include "game/combat/ropeconnector/PhysicConnectorWeaponSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/Math.h"
#include "game/combat/weapons/HeldWeapon.h"
#include "game/combat/weapons/ProxyWeapon.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

void PhysicConnectorWeaponSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    // Aim and release are found on the player-controlled holder, the shot on the tool itself.
    // HeldTool leads from the one to the other.
    _aiming =
        &_world->Filter<RefComponent<WeaponHolder>>().Inc<ControlledByPlayer>().Inc<AimComponent>().End();
    _finished =
        &_world->Filter<RefComponent<WeaponHolder>>().Inc<ControlledByPlayer>().Inc<FinishAim>().End();
    // Needs the setup as well, so a release of a tool that was never aimed fires nothing.
    _shots = &_world->Filter<RefComponent<PhysicConnectorWeapon>>()
                  .Inc<PhysicConnectorSetup>()
                  .Inc<PhysicConnectorShoot>()
                  .End();
    _tools = &_world->Filter<RefComponent<PhysicConnectorWeapon>>().End();
    _drawers = &_world->Filter<RefComponent<PhysicConnectorDrawer>>().End();
    _ropes = &_world->Filter<RefComponent<PhysicConnector>>().End();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
    _toolRefs = &_world->GetPool<RefComponent<PhysicConnectorWeapon>>();
    _drawerRefs = &_world->GetPool<RefComponent<PhysicConnectorDrawer>>();
    _ropeRefs = &_world->GetPool<RefComponent<PhysicConnector>>();
    _setups = &_world->GetPool<PhysicConnectorSetup>();
    _shoots = &_world->GetPool<PhysicConnectorShoot>();
    _datas = &_world->GetPool<WeaponDataComponent>();
    _collectors = &_world->GetPool<RefComponent<CollisionCollector>>();
    _movements = &_world->GetPool<RefComponent<CharacterMovement>>();
    _ragdolls = &_world->GetPool<RefComponent<SmartRagdoll>>();
    _activeRagdolls = &_world->GetPool<ActiveRagdollTag>();
    _locks = &_world->GetPool<LockExitRagdoll>();
    _objects = &_world->GetPool<GameObjectComponent>();
    _destroys = &_world->GetPool<GameObjectDestroy>();
    _sounds = &_world->GetPool<Audio::SpawnSound>();
}

void PhysicConnectorWeaponSystem::Run(engine::EcsSystems&) {
    // The order carries a release through in one pass: the latest mark is taken, the release turns
    // it into a shot, and the shot changes the setup that the preview steps then read.
    UpdateAim();
    UpdateRelease();
    UpdateShoot();
    UpdateCreateDrawers();
    UpdateDrawers();
    UpdateConnectors();
}

engine::Camera* PhysicConnectorWeaponSystem::MainCamera() {
    // Kept between frames and looked up again once the stored reference tests empty.
    if (!_camera) _camera = engine::ObjRef<engine::Camera>(engine::Camera::Main());
    return _camera.Get();
}

// Null unless the holder's live weapon is a rope tool. `weapon` is meaningful only with a non-null
// result, so callers test the pointer first.
PhysicConnectorWeapon* PhysicConnectorWeaponSystem::HeldTool(int holderEntity, int& weapon) const {
    const WeaponHolder* holder = _holders->Get(holderEntity).Value.Get();
    const std::optional<int> held = holder ? LiveWeaponEntity(*holder, *_world) : std::nullopt;
    if (!held || !_toolRefs->Has(*held)) return nullptr;
    weapon = *held;
    return _toolRefs->Get(*held).Value.Get();
}

// Takes a bare index, which cannot show whether the entity still lives; callers check the handle
// with IsValid beforehand.
engine::GameObject* PhysicConnectorWeaponSystem::ObjectOf(int entity) const {
    return _objects->Has(entity) ? _objects->Get(entity).Value.Get() : nullptr;
}

// A mark at local (1, 0, 0) on an unturned, unscaled object at (10, 0, 0) gives (11, 0, 0), and
// (21, 0, 0) once the object has moved to (20, 0, 0). Without an object the local point comes back
// unconverted, which is why callers ask ObjectOf first. `holder` must not be null.
glm::vec3 PhysicConnectorWeaponSystem::WorldPoint(const std::shared_ptr<CustomPackedEntityWithWorld>& holder,
                                                  glm::vec3 local) const {
    const engine::GameObject* object = ObjectOf(holder->PackedEntity.Id);
    return object ? object->GetTransform()->TransformPoint(local) : local;
}

void PhysicConnectorWeaponSystem::UpdateAim() {
    for (int entity : *_aiming) {
        int weapon = 0;
        PhysicConnectorWeapon* tool = HeldTool(entity, weapon);
        if (!tool) continue;
        PhysicConnectorSetup& setup = _setups->Has(weapon) ? _setups->Get(weapon) : _setups->Add(weapon);
        // The first body vanished after it was fixed: marking starts over, and the second mark
        // goes too, since it was chosen as the partner of a body that no longer exists.
        if (setup.WasFirstShoot && !EcsFactory::IsValid(setup.FirstEntity)) {
            setup.WasFirstShoot = false;
            setup.FirstEntity.reset();
            setup.SecondEntity.reset();
        }
        const engine::Camera* camera = MainCamera();
        if (!camera) continue;
        const engine::Transform* view = camera->GetTransform();
        engine::RaycastHit hit;
        // A ray that meets nothing leaves the current mark alone, so sliding off a body into the
        // open sky keeps it.
        if (engine::Physics::Raycast(view->Position(), view->Forward(), hit, kAimDistance, tool->RaycastMask.value,
                                     engine::QueryTriggerInteraction::Ignore))
            RegisterRaycast(hit, setup);
    }
}

// Refreshes the mark being aimed: the first body until a shot has fixed it, then the second. A hit
// on something without a collector clears that mark, while the other refusals below keep the
// previous one. Sweeping from a crate to a bare wall therefore loses the crate, but sweeping on to
// a walking character does not.
void PhysicConnectorWeaponSystem::RegisterRaycast(const engine::RaycastHit& hit, PhysicConnectorSetup& setup) {
    const bool second = setup.WasFirstShoot;
    std::shared_ptr<CustomPackedEntityWithWorld>& slot = second ? setup.SecondEntity : setup.FirstEntity;
    engine::Rigidbody* body = hit.GetRigidbody();
    CollisionCollector* collector = body ? body->GetGameObject()->GetComponent<CollisionCollector>() : nullptr;
    if (!collector) {
        slot.reset();
        return;
    }
    if (!collector->IsRegistered()) return;
    const engine::EcsPackedEntityWithWorld& packed = collector->PackedEcsEntity();
    // Entities with a CharacterMovement cannot be marked.
    if (_movements->Has(packed.Id)) return;
    // A rope needs two different bodies, so the one already fixed is refused as the second.
    if (second && setup.FirstEntity && setup.FirstEntity->PackedEntity == packed) return;
    slot = std::make_shared<CustomPackedEntityWithWorld>(packed);
    (second ? setup.SecondLocalPoint : setup.FirstLocalPoint) =
        collector->GetTransform()->InverseTransformPoint(hit.Point);
}

void PhysicConnectorWeaponSystem::UpdateRelease() {
    for (int entity : *_finished) {
        int weapon = 0;
        PhysicConnectorWeapon* tool = HeldTool(entity, weapon);
        if (!tool) continue;
        // A tool without weapon data cannot pay for a shot and does not fire.
        WeaponData* data = _datas->Has(weapon) ? _datas->Get(weapon).WeaponData.get() : nullptr;
        // Asked at each release, before the marks are looked at, so a complete rope goes through
        // this twice.
        if (!data || !ProxyWeapon::CheckAndSpendAmmo(*data)) continue;
        if (!_shoots->Has(weapon)) _shoots->Add(weapon);
    }
}

// The feedback of a shot that fixed or tied something: animation, muzzle flash and sound. The
// sound is a request on an entity of its own.
void PhysicConnectorWeaponSystem::Spawned(PhysicConnectorWeapon& tool) {
    if (engine::Animator* animator = tool.Animator.Get(); animator && !tool.AttackAnimationTriggerName.empty())
        animator->SetTrigger(tool.AttackAnimationTriggerName);
    if (engine::ParticleSystem* flash = tool.MuzzleFlash.Get()) flash->Play();
    _sounds->Add(_world->NewEntity()).DataType = tool.ShootSoundType;
}

void PhysicConnectorWeaponSystem::UpdateShoot() {
    for (int entity : *_shots) {
        PhysicConnectorWeapon* tool = _toolRefs->Get(entity).Value.Get();
        if (!tool) continue;
        PhysicConnectorSetup& setup = _setups->Get(entity);
        // The first shot finds WasFirstShoot false and takes the last branch, which fixes the
        // first body. The second finds both bodies alive and ties them. If the second mark is
        // missing or dead, the last branch runs again: the first body stays fixed, its effect is
        // repeated and the tool waits for another shot.
        if (setup.WasFirstShoot && EcsFactory::IsValid(setup.FirstEntity) && EcsFactory::IsValid(setup.SecondEntity)) {
            TryCreatePhysicConnector(*tool, setup);
            if (ObjectOf(setup.SecondEntity->PackedEntity.Id))
                EcsFactory::CreateSpawnEffect(tool->HitEffectData, WorldPoint(setup.SecondEntity, setup.SecondLocalPoint),
                                              engine::Quat::Identity());
            // The setup goes whether or not a rope could be made, so the next aim starts afresh.
            // `setup` dangles from here on; only the tool is used below.
            _setups->Del(entity);
        } else if (!EcsFactory::IsValid(setup.FirstEntity)) {
            // Nothing is marked, so the shot passes without effect, animation or sound.
            continue;
        } else {
            setup.WasFirstShoot = true;
            if (ObjectOf(setup.FirstEntity->PackedEntity.Id))
                EcsFactory::CreateSpawnEffect(tool->HitEffectData, WorldPoint(setup.FirstEntity, setup.FirstLocalPoint),
                                              engine::Quat::Identity());
        }
        Spawned(*tool);
    }
}

engine::Rigidbody* PhysicConnectorWeaponSystem::TryActivateRagdoll(int entity, glm::vec3 hitPoint) {
    if (!_ragdolls->Has(entity)) return nullptr;
    SmartRagdoll* ragdoll = _ragdolls->Get(entity).Value.Get();
    if (!ragdoll || !ragdoll->HasRagdoll()) return nullptr;
    // The tag keeps a ragdoll that is already active from being triggered again, for example when
    // a second rope is tied to it.
    if (!_activeRagdolls->Has(entity)) {
        _activeRagdolls->Add(entity);
        ragdoll->TriggerRagdoll();
    }
    // Asked after the activation. A null result sends the caller back to the collector's own body.
    return ragdoll->FindHitRigidbody(hitPoint);
}

// Expects both handles to be set and alive, as UpdateShoot has checked. A return before the rope
// is created leaves both bodies untouched.
void PhysicConnectorWeaponSystem::TryCreatePhysicConnector(PhysicConnectorWeapon& tool, PhysicConnectorSetup& setup) {
    const int first = setup.FirstEntity->PackedEntity.Id;
    const int second = setup.SecondEntity->PackedEntity.Id;
    engine::GameObject* firstObject = ObjectOf(first);
    engine::GameObject* secondObject = ObjectOf(second);
    if (!firstObject || !secondObject || !_collectors->Has(first) || !_collectors->Has(second)) return;
    CollisionCollector* firstCollector = _collectors->Get(first).Value.Get();
    CollisionCollector* secondCollector = _collectors->Get(second).Value.Get();
    engine::GameObject* prefab = tool.PhysicConnectorPrefab.Get();
    if (!firstCollector || !secondCollector) return;
    if (!prefab || !prefab->GetComponent<PhysicConnector>()) {
        // The flag is shared with CreateDrawer, so a tool lacking both templates logs only the
        // first one it runs into.
        if (!tool.ReportedMissing)
            engine::Log::Error("PhysicConnectorWeaponSystem: the tool " + tool.GetGameObject()->Name() +
                               " has no rope template with a PhysicConnector; it ties nothing");
        tool.ReportedMissing = true;
        return;
    }
    engine::GameObject* ropeObject = engine::Instantiate(prefab);
    if (!ropeObject) return;
    PhysicConnector* rope = ropeObject->GetComponent<PhysicConnector>();
    // The rope shares the handles with the setup, so they outlive the setup's removal after the
    // shot.
    rope->FirstEntity = setup.FirstEntity;
    rope->SecondEntity = setup.SecondEntity;
    // Both world points are taken before either ragdoll is activated, so they describe the bodies
    // as they were marked.
    const glm::vec3 p1 = firstObject->GetTransform()->TransformPoint(setup.FirstLocalPoint);
    const glm::vec3 p2 = secondObject->GetTransform()->TransformPoint(setup.SecondLocalPoint);
    engine::Rigidbody* firstLimb = TryActivateRagdoll(first, p1);
    engine::Rigidbody* secondLimb = TryActivateRagdoll(second, p2);

    engine::Rigidbody* firstBody = firstLimb ? firstLimb : firstCollector->RB();
    // The joint is added to the body that is to be pulled: the limb, else the collector's body,
    // else the marked object.
    engine::GameObject* holder = firstBody ? firstBody->GetGameObject() : firstObject;
    engine::SpringJoint* joint = holder->AddComponent<engine::SpringJoint>();
    // Left on, the joint would work out the connected anchor itself in place of the one set below.
    joint->autoConfigureConnectedAnchor = false;
    joint->spring = 1000.0f;
    // Bodies tied by a joint ignore each other by default; this keeps them colliding.
    joint->enableCollision = true;
    // The marked point is in the collector's object's space; a body further down needs it in its own.
    if (firstLimb)
        joint->anchor = glm::vec3(0.0f);
    else if (holder == firstObject)
        joint->anchor = setup.FirstLocalPoint;
    else
        joint->anchor = holder->GetTransform()->InverseTransformPoint(p1);
    // A limb is held at its own origin, not at the marked point, just as on the first side.
    if (secondLimb) {
        joint->connectedBody = engine::ObjRef<engine::Rigidbody>(secondLimb);
        joint->SetConnectedAnchor(glm::vec3(0.0f));
    } else {
        engine::Rigidbody* secondBody = secondCollector->RB();
        joint->connectedBody = engine::ObjRef<engine::Rigidbody>(secondBody);
        // The world point becomes local to the second body: with an unturned, unscaled body at (5,
        // 0, 0), the point (6, 0, 0) gives (1, 0, 0).
        joint->SetConnectedAnchor(secondBody->GetTransform()->InverseTransformPoint(p2));
    }
    // The joint sits on the tied body and not on the rope object, so this reference is how
    // UpdateConnectors finds it to draw and remove it.
    rope->SpringJoint = joint;
    // Comes last, because UpdateConnectors discards a registered rope that lacks a live end or its
    // joint.
    EcsFactory::RegisterInEcs(ropeObject, *_world);
}

void PhysicConnectorWeaponSystem::CreateDrawer(PhysicConnectorWeapon& tool, int toolEntity) {
    engine::GameObject* prefab = tool.DrawerPrefab.Get();
    if (!prefab || !prefab->GetComponent<PhysicConnectorDrawer>()) {
        if (!tool.ReportedMissing)
            engine::Log::Error("PhysicConnectorWeaponSystem: the tool " + tool.GetGameObject()->Name() +
                               " has no preview-line template with a PhysicConnectorDrawer; it shows no preview");
        tool.ReportedMissing = true;
        return;
    }
    const int entity = _world->NewEntity();
    engine::GameObject* object = engine::Instantiate(prefab);
    if (!object) {
        // Takes back the entity made above, so that a failed template leaves no empty one behind.
        _world->DelEntity(entity);
        return;
    }
    EcsFactory::RegisterInEcs(object, *_world, entity);
    // The link goes both ways: the tool learns from it that its line exists, and the line finds
    // its marks through the tool and goes when the tool does.
    tool.DrawerEntity = _world->PackEntityWithWorld(entity);
    object->GetComponent<PhysicConnectorDrawer>()->WeaponEntity = _world->PackEntityWithWorld(toolEntity);
}

void PhysicConnectorWeaponSystem::UpdateCreateDrawers() {
    for (int entity : *_tools) {
        PhysicConnectorWeapon* tool = _toolRefs->Get(entity).Value.Get();
        if (!tool) continue;
        // The preview is wanted from the first shot until the rope is tied or the first body is
        // gone.
        const bool needed = _setups->Has(entity) && _setups->Get(entity).WasFirstShoot &&
                            EcsFactory::IsValid(_setups->Get(entity).FirstEntity);
        const bool alive = EcsFactory::IsValid(tool->DrawerEntity);
        // While the template is missing this is tried again each frame, but logged once.
        if (needed && !alive) {
            CreateDrawer(*tool, entity);
        } else if (!needed && alive && !_destroys->Has(tool->DrawerEntity.Id)) {
            _destroys->Add(tool->DrawerEntity.Id);
        }
    }
}

void PhysicConnectorWeaponSystem::UpdateDrawers() {
    for (int entity : *_drawers) {
        PhysicConnectorDrawer* drawer = _drawerRefs->Get(entity).Value.Get();
        if (!drawer) continue;
        int tool = 0;
        std::shared_ptr<engine::EcsWorld> toolWorld;
        // The tool is gone or belongs to another world, so the line has nothing left to show.
        if (!drawer->WeaponEntity.Unpack(toolWorld, tool) || toolWorld.get() != _world) {
            if (!_destroys->Has(entity)) _destroys->Add(entity);
            continue;
        }
        engine::LineRenderer* line = drawer->LineRenderer.Get();
        if (!line) continue;
        line->SetPositionCount(3);
        // All three points start on one spot, so the line has no length if one of the tests below
        // leaves early.
        for (int i = 0; i < 3; ++i) line->SetPosition(i, glm::vec3(0.0f));
        PhysicConnectorWeapon* weapon = _toolRefs->Has(tool) ? _toolRefs->Get(tool).Value.Get() : nullptr;
        if (!weapon || !_setups->Has(tool)) continue;
        const PhysicConnectorSetup& setup = _setups->Get(tool);
        const bool firstLive = EcsFactory::IsValid(setup.FirstEntity) && ObjectOf(setup.FirstEntity->PackedEntity.Id);
        const bool secondLive =
            EcsFactory::IsValid(setup.SecondEntity) && ObjectOf(setup.SecondEntity->PackedEntity.Id);
        if (!firstLive) continue;
        const glm::vec3 p1 = WorldPoint(setup.FirstEntity, setup.FirstLocalPoint);
        line->SetPosition(0, weapon->RopeDummy()->Position());
        line->SetPosition(1, p1);
        // Without a live second mark the last point repeats the first mark. A gun at (0, 1, 0) and
        // a mark at (4, 0, 0) give (0, 1, 0), (4, 0, 0), (4, 0, 0), a line that ends at the mark.
        line->SetPosition(2, secondLive ? WorldPoint(setup.SecondEntity, setup.SecondLocalPoint) : p1);
    }
}

void PhysicConnectorWeaponSystem::UpdateConnectors() {
    for (int entity : *_ropes) {
        PhysicConnector* rope = _ropeRefs->Get(entity).Value.Get();
        if (!rope) continue;
        engine::SpringJoint* joint = rope->SpringJoint.Get();
        // Losing either body or the joint ends the rope.
        const bool live = EcsFactory::IsValid(rope->FirstEntity) && EcsFactory::IsValid(rope->SecondEntity);
        if (!live || !joint) {
            if (!_destroys->Has(entity)) _destroys->Add(entity);
            // Destroying the rope object would not take the joint along, since it sits on a tied
            // body that may live on.
            if (joint) engine::Object::Destroy(joint);
            continue;
        }
        // Puts the lock back on ragdoll ends in any frame where it is missing, for as long as the
        // rope holds.
        for (const auto& end : {rope->FirstEntity, rope->SecondEntity})
            if (_ragdolls->Has(end->PackedEntity.Id) && !_locks->Has(end->PackedEntity.Id))
                _locks->Add(end->PackedEntity.Id);
        engine::LineRenderer* line = rope->LineRenderer.Get();
        if (!line) continue;
        if (line->PositionCount() != 2) line->SetPositionCount(2);
        // Drawn from the joint's anchors and not from the marks, so the line meets a ragdoll at
        // the limb that is really held.
        line->SetPosition(0, joint->GetTransform()->TransformPoint(joint->anchor));
        const engine::Rigidbody* other = joint->connectedBody.Get();
        const glm::vec3 connected = joint->ConnectedAnchor();
        // Without a connected body the joint's connected anchor is already a world point and is
        // used as it is.
        line->SetPosition(1, other ? other->GetTransform()->TransformPoint(connected) : connected);
    }
}

}  // namespace game
