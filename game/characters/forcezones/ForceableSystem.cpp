#include "game/characters/forcezones/ForceableSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Math.h"
#include "game/characters/movement/CharacterMovement.h"

namespace game {

namespace {
constexpr float kSizeTolerance = 1e-5f;
}  // namespace

void ForceableSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _forceables = &world.Filter<RefComponent<Forceable>>().End();
    _forceablePool = &world.GetPool<RefComponent<Forceable>>();
    _movements = &world.GetPool<RefComponent<CharacterMovement>>();
}

void ForceableSystem::Run(engine::EcsSystems&) {
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_forceables) {
        Forceable* forceable = _forceablePool->Get(entity).Value.Get();
        if (!forceable) continue;
        const glm::vec3 force = forceable->ExternalForce;
        if (engine::Vec3::SqrMagnitude(force) < 1e-10f) continue;
        engine::Rigidbody* body = forceable->RB();
        if (!body) continue;
        // The push only brings a body up to its own size along it, never past. Turned directions
        // and the engine's velocities carry float rounding, so a body at the push's size within a
        // few millionths counts as there.
        const glm::vec3 along = engine::Vec3::Project(body->Velocity(), force);
        if (engine::Vec3::Dot(along, force) > 0.0f &&
            engine::Vec3::SqrMagnitude(along) >= engine::Vec3::SqrMagnitude(force) * (1.0f - kSizeTolerance))
            continue;
        CharacterMovement* movement = _movements->Has(entity) ? _movements->Get(entity).Value.Get() : nullptr;
        if (movement)
            movement->Momentum += force * dt;
        else
            body->SetVelocity(body->Velocity() + force * dt);
    }
}

}  // namespace game
