#include "game/combat/projectiles/ProjectileMovementSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Math.h"
#include "game/frame/utils/TransformExtensions.h"

namespace game {

void ProjectileMovementSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _projectiles = &world.Filter<ProjectilePhysicsMovement>().End();
    _movements = &world.GetPool<ProjectilePhysicsMovement>();
}

void ProjectileMovementSystem::Run(engine::EcsSystems&) {
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_projectiles) {
        ProjectilePhysicsMovement& movement = _movements->Get(entity);
        movement.FlightTime += dt;
        engine::Rigidbody* body = movement.Rigidbody.Get();
        if (!body) continue;  // the launch logged a template without a body
        if (movement.LookRotation) {
            glm::quat rotation;
            engine::Transform* transform = movement.Transform.Get();
            if (transform && TransformExtensions::TryGetLookRotation(
                                 engine::Vec3::Normalized(body->Velocity()), false, rotation))
                transform->SetRotation(rotation);
        }
        // A velocity change rather than a velocity write: it adds to the launch's change still
        // waiting for the step in the frame of the shot.
        body->AddForce(movement.Gravity * dt, engine::ForceMode::VelocityChange);
    }
}

}  // namespace game
