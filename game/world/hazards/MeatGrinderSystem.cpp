/*
 * Each frame turns trigger events into captives, then lets each live grinder pull them, count down
 * its pending effects and update its look. A captive is recorded twice: in the grinder's
 * InsideEntities, which drives the pull, and by marks on its entity, which bar a second capture.
 * WaitEffects links the last two steps, as Attract adds an entry on arrival and PlayWaitEffects
 * consumes it. Init must come before Run, because it fills the filters and pools the other methods
 * read.
 */
#include "game/world/hazards/MeatGrinderSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/combat/vehicles/VehicleZoneCheckSystem.h"
#include "game/frame/ecs/EcsFactory.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

void MeatGrinderSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _triggers = &_world->Filter<PhysicTriggerData>().End();
    _grinders = &_world->Filter<RefComponent<MeatGrinder>>().End();
    _triggerData = &_world->GetPool<PhysicTriggerData>();
    _grinderRefs = &_world->GetPool<RefComponent<MeatGrinder>>();
    _inGrinder = &_world->GetPool<InMeatGrinder>();
    _busy = &_world->GetPool<IsBusy>();
    _collectors = &_world->GetPool<RefComponent<CollisionCollector>>();
}

void MeatGrinderSystem::Run(engine::EcsSystems&) {
    // Captures come first, so a body that enters this frame is already pulled in the same frame.
    for (int event : *_triggers) Capture(_triggerData->Get(event));
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_grinders) {
        MeatGrinder* grinder = _grinderRefs->Get(entity).Value.Get();
        if (!grinder) continue;
        Attract(*grinder, dt);
        PlayWaitEffects(*grinder, entity, dt);
        ShowProcess(*grinder);
    }
}

void MeatGrinderSystem::Capture(const PhysicTriggerData& data) {
    if (data.mode != PhysicTriggerData::Mode::Enter || !data.IsValid()) return;
    CollisionCollector* body = data.other.Get();
    const engine::Collider* bodyCollider = data.triggerCollider.Get();
    if (!body || !bodyCollider) return;
    engine::Rigidbody* rb = body->RB();
    // A kinematic body is refused; this also covers bodies held by a grinder, since capture makes
    // them kinematic.
    if (rb->IsKinematic()) return;
    const int grinderEntity = data.firstEntity;
    const int bodyEntity = data.otherEntity;
    if (!_grinderRefs->Has(grinderEntity)) return;
    MeatGrinder* grinder = _grinderRefs->Get(grinderEntity).Value.Get();
    // The mark is added during capture itself, so a body that reports several colliders in one
    // frame is still listed only once.
    if (!grinder || _inGrinder->Has(bodyEntity)) return;
    if (_busy->Has(grinderEntity) || _busy->Has(bodyEntity)) return;
    if (bodyCollider->CompareTag(VehicleZoneCheckSystem::vehicleEnterZoneTag)) return;
    if (rb->GetGameObject()->GetComponent<IgnoreMeatGrinder>()) return;

    // The list outlives this frame, so it holds a packed handle that Attract can validate instead
    // of a bare id.
    grinder->InsideEntities.push_back(_world->PackEntityWithWorld(bodyEntity));
    _inGrinder->Add(bodyEntity);
    _busy->Add(bodyEntity);
    engine::GameObject* object = body->GetGameObject();
    // With its colliders off and its rigidbodies kinematic, the body neither bumps into things nor
    // has physics compete with the positions Attract writes.
    for (engine::Collider* collider : object->GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(false);
    for (engine::Rigidbody* each : object->GetComponentsInChildren<engine::Rigidbody>(true))
        each->SetIsKinematic(true);
}

void MeatGrinderSystem::Attract(MeatGrinder& grinder, float dt) {
    const engine::Transform* point = grinder.AttractionDummy();
    const glm::vec3 target = point->Position();
    const float radius = grinder.AttractionDestroyRadius;
    auto& inside = grinder.InsideEntities;
    _attracted.clear();
    // Walks backwards so that erasing entry i shifts only entries already handled.
    for (int i = static_cast<int>(inside.size()) - 1; i >= 0; --i) {
        const engine::EcsPackedEntityWithWorld packed = inside[static_cast<size_t>(i)];
        CollisionCollector* collector = nullptr;
        if (EcsFactory::IsValid(packed) && _collectors->Has(packed.Id))
            collector = _collectors->Get(packed.Id).Value.Get();
        if (!collector) {
            inside.erase(inside.begin() + i);
            continue;
        }
        engine::Rigidbody* rb = collector->RB();
        rb->SetIsKinematic(true);
        engine::Transform* moved = rb->GetTransform();
        // The step is capped and cannot overshoot: at speed 5 and dt 0.02 the body moves at most
        // 0.1 towards the target.
        moved->SetPosition(engine::Vec3::MoveTowards(moved->Position(), target, grinder.AttractionMoveSpeed * dt));
        // Closes a fraction of the remaining gap to MinScale: with speed 2 and dt 0.1 the fraction
        // is 0.2, so scale 1 becomes 0.82, then 0.676. The clamp keeps a long frame from shrinking
        // past MinScale.
        moved->SetLocalScale(engine::Vec3::LerpUnclamped(moved->LocalScale(), glm::vec3(MinScale),
                                                         std::clamp(grinder.AttractionScaleSpeed * dt, 0.0f, 1.0f)));
        _attracted.emplace_back(packed.Id, rb);
    }
    if (_attracted.empty()) return;
    // The written transforms reach the bodies only at the next step unless pushed now: once for all.
    engine::Physics::SyncTransforms();
    // A second pass, because rb->Position() reads the body, which matches the moved transform only
    // after the sync.
    for (const auto& [entity, rb] : _attracted) {
        const glm::vec3 offset = rb->Position() - target;
        // Compares squares to spare a root: radius 0.5 accepts a squared distance up to 0.25.
        if (glm::dot(offset, offset) <= radius * radius) {
            EcsFactory::GetOrCreate<GameObjectDestroy>(entity, *_world);
            EcsFactory::GetOrCreate<DieWithoutRagdoll>(entity, *_world);
            grinder.WaitEffects.push_back(MeatGrinderWaitEffect{grinder.DelaySpawnEffect});
        }
    }
    _attracted.clear();
}

void MeatGrinderSystem::PlayWaitEffects(MeatGrinder& grinder, int grinderEntity, float dt) {
    auto& effects = grinder.WaitEffects;
    for (int i = static_cast<int>(effects.size()) - 1; i >= 0; --i) {
        MeatGrinderWaitEffect& effect = effects[static_cast<size_t>(i)];
        // Runs after Attract, so a new entry loses this frame's dt at once: a delay of 0.5 with dt
        // 0.02 leaves 0.48, and a zero delay plays in the arrival frame.
        effect.Delay -= dt;
        if (effect.Delay > 0.0f) continue;
        engine::Transform* dummy = grinder.EndProcessEffectDummy();
        const glm::vec3 forward = dummy->Forward();
        // A near-zero forward gives no direction to look along, so identity stands in.
        const glm::quat rotation = glm::length(forward) > 0.00001f ? engine::Quat::LookRotation(forward)
                                                                    : engine::Quat::Identity();
        EcsFactory::CreateSpawnEffect(grinder.EndProcessEffectData, dummy->Position(), rotation, dummy,
                                      grinderEntity);
        effects.erase(effects.begin() + i);
    }
}

void MeatGrinderSystem::ShowProcess(MeatGrinder& grinder) {
    // Pending effects count as work, so the process look lasts until the last one has spawned,
    // even with no body left inside.
    const bool working = !grinder.WaitEffects.empty() || !grinder.InsideEntities.empty();
    if (working == grinder.Process) return;
    grinder.Process = working;
    if (engine::Animator* animator = grinder.Animator.Get();
        animator && !grinder.ProcessAnimationBoolParameterName.empty())
        animator->SetBool(grinder.ProcessAnimationBoolParameterName, working);
    for (const auto& ref : grinder.ProcessEffects) {
        engine::ParticleSystem* particles = ref.Get();
        if (!particles) continue;
        if (working && !particles->IsPlaying()) particles->Play();
        if (!working && particles->IsPlaying()) particles->Stop();
    }
}

}  // namespace game
