/*
 * Both systems fetch their filters and pools in Init and work on them in Run. The balloon system
 * finds balloons that have reached MaxHeight and follows their joints from load to load, marking
 * entities with GameObjectDestroy instead of destroying objects itself. The black hole system
 * turns trigger events into capture records on entities of their own, and Pull then moves and
 * shrinks each recorded body until it is within RemoveRadius and gets marked too. IsBusy on the
 * body's entity keeps it from being captured twice.
 */
#include "game/world/toys/ToySystems.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/settings/GameSettings.h"
#include "game/world/placing/PlacingComponents.h"
#include "game/world/toys/Balloon.h"
#include "game/world/toys/BlackHole.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace game {

namespace {

// A share of a zone's depth; a zone of no depth counts as crossed.
float Share(float value, float depth) {
    // The depth test also avoids a division by zero.
    return depth > 0.0f ? std::clamp(value / depth, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

BalloonSystem::BalloonSystem() : MaxHeight(AssetsManager::Settings().BalloonMaxHeight) {}

void BalloonSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _balloons = &_world->Filter<RefComponent<Balloon>>().End();
    _balloonPool = &_world->GetPool<RefComponent<Balloon>>();
}

void BalloonSystem::Run(engine::EcsSystems&) {
    // Collected first and handled afterwards, so DestroyChain adds its components outside the walk
    // over the filter.
    std::vector<Balloon*> flown;
    for (int e : *_balloons)
        if (Balloon* balloon = _balloonPool->Get(e).Value.Get())
            if (balloon->GetTransform()->Position().y >= MaxHeight) flown.push_back(balloon);
    for (Balloon* balloon : flown) DestroyChain(*balloon);
}

// Walks from balloon to load while the load is itself a balloon. For balloon A tied to balloon B
// tied to a crate, A and B are marked in the loop, which then ends with the crate in end.
void BalloonSystem::DestroyChain(Balloon& first) {
    std::unordered_set<const Balloon*> visited;
    Balloon* balloon = &first;
    engine::GameObject* end = nullptr;
    while (balloon) {
        if (!visited.insert(balloon).second) {
            // Content can tie balloons to each other in a ring; the ring is gone once, nothing more.
            engine::Log::Error("BalloonSystem: the balloons tied to " + first.GetGameObject()->Name() +
                               " make a loop; the chain stops at " + balloon->GetGameObject()->Name());
            return;
        }
        // GetOrCreate allows for repeats: if A is tied to B and both have flown too high, B is
        // marked once from A's chain and once from its own.
        if (balloon->IsEcsInited && EcsFactory::IsValid(balloon->PackedEcsEntity()))
            EcsFactory::GetOrCreate<GameObjectDestroy>(balloon->PackedEcsEntity());
        engine::SpringJoint* joint = balloon->SpringJoint();
        engine::Rigidbody* load = joint ? joint->connectedBody.Get() : nullptr;
        // The last balloon holds nothing, so there is no load left to mark.
        if (!load) return;
        end = load->GetGameObject();
        balloon = end->GetComponent<Balloon>();
    }
    // The load at the end of the chain goes too, when it is one of the world's objects.
    const AEcsComponent* mirrored = end ? end->GetComponent<AEcsComponent>() : nullptr;
    if (mirrored && mirrored->IsEcsInited && EcsFactory::IsValid(mirrored->PackedEcsEntity()))
        EcsFactory::GetOrCreate<GameObjectDestroy>(mirrored->PackedEcsEntity());
}

void BlackHoleSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _triggers = &_world->Filter<PhysicTriggerData>().End();
    _captured = &_world->Filter<InBlackHoleData>().End();
    _triggerPool = &_world->GetPool<PhysicTriggerData>();
    _blackHoles = &_world->GetPool<RefComponent<BlackHole>>();
    _capturedPool = &_world->GetPool<InBlackHoleData>();
    _busy = &_world->GetPool<IsBusy>();
}

// Expects the black hole on the event's first side and the body on its other side. Each check
// returns before anything is changed, so a refused body keeps its physics and gets no record.
void BlackHoleSystem::TryCapture(const PhysicTriggerData& data) {
    if (data.mode != PhysicTriggerData::Mode::Enter || !data.IsValid()) return;
    CollisionCollector* holeSide = data.first.Get();
    CollisionCollector* bodySide = data.other.Get();
    if (!holeSide || !bodySide) return;
    engine::Rigidbody* body = bodySide->RB();
    if (!body || body->IsKinematic()) return;
    if (!_blackHoles->Has(data.firstEntity)) return;
    BlackHole* hole = _blackHoles->Get(data.firstEntity).Value.Get();
    if (!hole) return;
    const int target = data.otherEntity;
    if (_busy->Has(target)) return;  // carried, or captured already
    const engine::Collider* touching = data.triggerCollider.Get();
    // Only a solid collider counts as touching; a body's own trigger volumes reaching the sphere
    // do not capture it.
    if (!touching || touching->IsTrigger()) return;
    engine::GameObject* bodyObject = body->GetGameObject();
    if (bodyObject->GetComponent<IgnoreBlackHole>()) return;
    if (hole->OnlyGlimmets && !bodyObject->GetComponent<GlimmetTag>()) return;

    InBlackHoleData& captured = _capturedPool->Add(_world->NewEntity());
    captured.CenterPoint = hole->Transform()->Position();
    captured.OrbitNormal = hole->Transform()->Up();
    captured.AttractionSpeed = hole->AttractionForce();
    captured.OrbitSpeed = hole->OrbitSpeed();
    captured.Radius = hole->Radius();
    captured.OrbitRadius = hole->OrbitRadius();
    captured.RemoveRadius = hole->RemoveRadius();
    captured.Rigidbody = body;
    captured.Transform = body->GetTransform();
    // Kept because Pull overwrites the local scale each frame and needs the original size as the
    // start of the shrinking.
    captured.InitScale = body->GetTransform()->LocalScale();
    captured.PackedEntity = _world->PackEntityWithWorld(target);
    // Set at once, so that another event for the same body later in this frame stops at the busy
    // check above.
    _busy->Add(target);
    // From here on Pull writes the transform directly; with colliders and dynamics left on,
    // contacts and forces would move the body as well.
    for (engine::Collider* collider : bodyObject->GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(false);
    for (engine::Rigidbody* rb : bodyObject->GetComponentsInChildren<engine::Rigidbody>(true)) rb->SetIsKinematic(true);
}

void BlackHoleSystem::Pull(InBlackHoleData& data, float dt) {
    engine::Transform* transform = data.Transform.Get();
    if (!transform) return;
    const engine::Rigidbody* body = data.Rigidbody.Get();
    const glm::vec3 position = body ? body->Position() : transform->Position();
    const glm::vec3 toCentre = data.CenterPoint - position;
    const float length = glm::length(toCentre);
    // At the centre itself there is no direction, and dividing by the length would give invalid
    // numbers.
    const glm::vec3 dir = length <= 0.00001f ? glm::vec3(0.0f) : toCentre / length;
    // Depth is measured in squared distances from the core's edge and is 0 inside it. With a
    // RemoveRadius of 3, a body 5 away has h = 25 - 9 = 16.
    const float h = std::max(length * length - data.RemoveRadius * data.RemoveRadius, 0.0f);
    const float orbitDepth = data.OrbitRadius - data.RemoveRadius;
    const float k = orbitDepth * orbitDepth;
    glm::vec3 orbit(0.0f);
    // With radii 10 and 3, k is 49, so orbiting starts where the squared distance falls below 58,
    // about 7.6 from the centre.
    if (h < k) {
        const glm::vec3 across = glm::cross(dir, data.OrbitNormal);
        const float acrossLength = glm::length(across);
        // A body right on the axis has no sideways direction, so it falls straight in.
        if (acrossLength > 0.00001f) orbit = across / acrossLength;
    }
    // The sideways speed fades towards the core: h = 16 of k = 49 gives t of about 0.33, and at
    // the core's edge only the pull is left.
    const float t = Share(h, k);
    transform->SetPosition(transform->Position() +
                           (dir * data.AttractionSpeed + orbit * t * data.OrbitSpeed) * dt);
    const float captureDepth = data.Radius - data.RemoveRadius;
    // q grows from 0 at the outside to 1 at the core. For Radius 15 and RemoveRadius 3, h = 16
    // gives 1 - 16/144, about 0.89, so a body of scale 1 aims for about 0.2.
    const float q = 1.0f - Share(h, captureDepth * captureDepth);
    const glm::vec3 target = data.InitScale + (glm::vec3(MinScale) - data.InitScale) * q;
    // The target depends on distance alone, while the step is limited by dt, so a fast fall can
    // reach the core before the body is fully shrunk.
    transform->SetLocalScale(engine::Vec3::MoveTowards(transform->LocalScale(), target, dt));
}

void BlackHoleSystem::Run(engine::EcsSystems&) {
    // Captures are made before the loop below, so no record is added to _captured while it is
    // being walked.
    for (int e : *_triggers) TryCapture(_triggerPool->Get(e));
    const float dt = engine::Time::DeltaTime();
    for (int e : *_captured) {
        InBlackHoleData& data = _capturedPool->Get(e);
        // The body's entity is gone, whether swallowed or removed by something else, so its record
        // goes too.
        if (!EcsFactory::IsValid(data.PackedEntity)) {
            _capturedPool->Del(e);
            continue;
        }
        Pull(data, dt);
        const engine::Transform* transform = data.Transform.Get();
        if (!transform) continue;
        const glm::vec3 offset = transform->Position() - data.CenterPoint;
        if (glm::dot(offset, offset) > data.RemoveRadius * data.RemoveRadius) continue;
        // Swallowed: no death damage, effect, ragdoll or fragments.
        const engine::EcsPackedEntityWithWorld& body = data.PackedEntity;
        // The record stays until the entity is no longer valid; GetOrCreate copes with marking the
        // body again if that takes another frame.
        EcsFactory::GetOrCreate<GameObjectDestroy>(body);
        EcsFactory::GetOrCreate<DieWithoutDamage>(body);
        EcsFactory::GetOrCreate<DieWithoutEffect>(body);
        EcsFactory::GetOrCreate<DieWithoutRagdoll>(body);
        EcsFactory::GetOrCreate<DieWithoutRayFire>(body);
    }
}

void RegisterToySystems() {
    SystemRegistry::Register<BalloonSystem>("BalloonSystem");
    SystemRegistry::Register<BlackHoleSystem>("BlackHoleSystem");
}

}  // namespace game
