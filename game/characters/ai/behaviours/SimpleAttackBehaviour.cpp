/*
 * Runs an attack as a three-stage cycle driven by two animation events. Play subscribes to both
 * events on the brain's context and sets the trigger. The first event moves Attack to WaitEnd,
 * performing the hit and starting the cooldown; the second moves WaitEnd to EndAttack, which turns
 * IsPlay false. The hit either requests damage on the unit's current target or, with a projectile
 * template set, spawns an object and an ECS entity that carries its flight data. Both paths use
 * the damage read once at construction.
 */
#include "game/characters/ai/behaviours/SimpleAttackBehaviour.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Math.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/behaviours/BehaviourHelpers.h"
#include "game/characters/health/Health.h"
#include "game/characters/units/UnitUtils.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Helper.h"

namespace game {

std::unique_ptr<Behaviour> AI::Behaviours::SimpleAttack::Create(AIBrain& brain) const {
    return std::make_unique<SimpleAttackBehaviour>(*this, brain, BehaviourHelpers::UnitInfoOf(brain));
}

SimpleAttackBehaviour::SimpleAttackBehaviour(const AI::Behaviours::SimpleAttack& data, AIBrain& brain,
                                             UnitInfo& unitInfo)
    : Behaviour(brain), _data(data), _unitInfo(&unitInfo) {
    // Stats never change while a unit lives; a missing one is one line here, not one per hit.
    _damage = _unitInfo->StatsInfo().GetValue(Stats::StatType::Damage);
}

// The listeners capture this, so they have to be removed before the object is gone; _context must
// still be alive at this point.
SimpleAttackBehaviour::~SimpleAttackBehaviour() {
    StopListening();
}

bool SimpleAttackBehaviour::IsAvailable() {
    return BehaviourHelpers::UnitHas<CanAttack>(*_unitInfo) && !_cooldownLogic.IsWait();
}

bool SimpleAttackBehaviour::IsPlay() {
    return BehaviourHelpers::UnitHas<CanAttack>(*_unitInfo) && _attackStage != AttackStage::EndAttack;
}

// An attack radius of 4 with a multiplier of 0.75 gives a start distance of 3.
float SimpleAttackBehaviour::StartAttackDistance() const {
    return _unitInfo->AttackRadius() *
           AssetsManager::Settings().AgroUnitStopDistanceFromAttackRadiusMultiplier;
}

void SimpleAttackBehaviour::Play() {
    StopListening();  // played again without a clear in between, it still hears each event once
    _startToken = _context->OnAttackAnim.Add([this] { StartWaitEndAttack(); });
    _endToken = _context->OnEndAttackAnim.Add([this] { EndAttack(); });
    if (IAnimatorHolder* holder = _unitInfo->AnimatorHolder())
        if (engine::Animator* animator = holder->GetAnimator())
            animator->SetFloat(AnimationAttackSpeedMultiplierName, _data.AnimationAttackSpeedMultiplier);
    // An earlier play leaves the stage at EndAttack, and StartWaitEndAttack ignores events outside
    // stage Attack, so the stage is reset before the trigger is set.
    _attackStage = AttackStage::Attack;
    BehaviourHelpers::SetTrigger(*_unitInfo, _data.AttackTriggerName);
}

void SimpleAttackBehaviour::DoUpdate(float) {
    // After the hit the unit holds still until the clip ends.
    if (_attackStage == AttackStage::WaitEnd)
        BehaviourHelpers::EndRotation(*_unitInfo);
    else
        BehaviourHelpers::FaceTarget(*_unitInfo, true);
}

void SimpleAttackBehaviour::StartWaitEndAttack() {
    // A second start event in the same play finds WaitEnd and returns, so one play deals at most
    // one hit.
    if (_attackStage != AttackStage::Attack) return;
    Hit();
    // The cooldown starts even if Hit found nobody to damage. Clear comes first because setting
    // the maximum and starting would keep the time already waited.
    _cooldownLogic.Clear();
    _cooldownLogic.SetMaxWaitTime(_data.Cooldown);
    _cooldownLogic.Start();
    _attackStage = AttackStage::WaitEnd;
}

void SimpleAttackBehaviour::EndAttack() {
    // An end event that arrives before the hit is ignored; the play goes on until one follows the
    // hit.
    if (_attackStage == AttackStage::WaitEnd) _attackStage = AttackStage::EndAttack;
}

void SimpleAttackBehaviour::Clear(bool onDestroy) {
    // On destruction the animator and the unit are left untouched, and only the listeners are
    // removed. Otherwise the speed float returns to 1, so this attack's multiplier does not carry
    // over to later animation.
    if (!onDestroy) {
        if (IAnimatorHolder* holder = _unitInfo->AnimatorHolder())
            if (engine::Animator* animator = holder->GetAnimator())
                animator->SetFloat(AnimationAttackSpeedMultiplierName, 1.0f);
        BehaviourHelpers::EndRotation(*_unitInfo);
    }
    StopListening();
}

void SimpleAttackBehaviour::StopListening() {
    // A token of 0 means not subscribed. Zeroing both below makes repeated calls harmless, as when
    // Clear is followed by the destructor.
    if (_startToken != 0) _context->OnAttackAnim.Remove(_startToken);
    if (_endToken != 0) _context->OnEndAttackAnim.Remove(_endToken);
    _startToken = 0;
    _endToken = 0;
}

void SimpleAttackBehaviour::Hit() {
    if (_data.RangeAttack()) {
        Shoot();
        return;
    }
    const engine::EcsPackedEntityWithWorld& unit = _unitInfo->PackedEntity();
    // The target is looked up at the moment of the hit, not in Play, so one that was lost or died
    // during the swing takes no damage.
    if (!UnitUtils::HasAttackTargetComponent<RefComponent<Health>>(unit)) return;
    const Health* health = UnitUtils::GetAttackTargetComponent<RefComponent<Health>>(unit).Value.Get();
    if (!health || health->IsDied()) return;
    BehaviourHelpers::Damage(*_unitInfo, health->EcsEntity(), _damage);
}

void SimpleAttackBehaviour::Shoot() {
    const Targetable* target = BehaviourHelpers::TargetOf(*_unitInfo);
    engine::EcsWorld* world = _unitInfo->World();
    if (!target || !world) return;
    const engine::Transform* dummy = _data.ProjectileDummy.Get();
    if (!dummy) {
        if (!_loggedNoDummy)
            engine::Log::Error("SimpleAttack: a ranged attack of the unit " +
                               BehaviourHelpers::UnitName(*_unitInfo) +
                               " has no ProjectileDummy; it shoots nothing");
        _loggedNoDummy = true;
        return;
    }

    const glm::vec3 start = dummy->Position();
    engine::GameObject* object =
        engine::Instantiate(_data.ProjectilePrefab.Get(), start, engine::Quat::Identity());
    if (!object) return;  // Instantiate logged why
    // The entity is made only after the object exists, so a failed Instantiate leaves no empty
    // entity behind.
    const int entity = world->NewEntity();
    engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();

    Projectile& projectile = EcsFactory::GetOrCreate<Projectile>(entity, *world);
    projectile.Transform = object->GetTransform();
    projectile.Damage = _damage;
    projectile.DamageRadius = _data.DamageRadius;
    projectile.RaycastLayerMask =
        engine::LayerMask{static_cast<uint32_t>(Helper::CalculateLayerMask(object->Layer(), false))};

    ProjectilePhysicsMovement& movement = EcsFactory::GetOrCreate<ProjectilePhysicsMovement>(entity, *world);
    movement.Transform = object->GetTransform();
    movement.Rigidbody = body;
    // The setting is a downward strength: 9.8 becomes (0, -9.8, 0), and the default 0 adds no
    // pull.
    movement.Gravity = glm::vec3(0.0f, -1.0f, 0.0f) * _data.ProjectileGravity;
    // Only the direction to the aim point counts, not the distance. From (0, 1, 0) to (3, 1, 4)
    // the offset is (3, 0, 4) with length 5, so a speed of 10 gives (6, 0, 8).
    movement.StartVelocity =
        engine::Vec3::Normalized(target->AimPoint()->Position() - start) * _data.ProjectileSpeed;
    movement.StartPosition = start;
    movement.LookRotation = true;

    // Registered before the push: registering a collision collector brings its body to rest.
    EcsFactory::RegisterInEcs(object, *world, entity);
    if (body)
        body->AddForce(movement.StartVelocity, engine::ForceMode::VelocityChange);
    else
        engine::Log::Error("SimpleAttack: the projectile template " + object->Name() +
                           " has no Rigidbody; it cannot fly");

    // Added whether or not a Rigidbody was found, so a projectile that cannot fly still has a
    // limited life.
    LifeTime& life = EcsFactory::GetOrCreate<LifeTime>(entity, *world);
    life.total = _data.ProjectileLifeTime;
    life.current = 0.0f;
}

}  // namespace game
