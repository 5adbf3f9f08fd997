#pragma once
// Projectile impacts on a small world: the collision fixture (exact 1/64 s frames, one physics step
// each, bodies without gravity) with the projectile impact system running in the shared data's
// world, shots made as the launch makes them (a body with a collector, Projectile and
// ProjectilePhysicsMovement), effect templates to tell hit and hole requests apart, and readers
// for the requests and marks a frame leaves.
#include "../characters/collisions/CollisionTestSupport.h"
#include "engine/content/Content.h"
#include "engine/physics/PhysicMaterial.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/combat/projectiles/ProjectileCollisionDamageSystem.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/frame/Facade.h"

#include <vector>

namespace game::test {

class ProjectileTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Write("Hit.json", R"({"name": "Hit"})");
        Write("Hole.json", R"({"name": "Hole"})");
        HitPrefab = engine::Content::LoadTemplate("Hit");
        HolePrefab = engine::Content::LoadTemplate("Hole");
        // Effect requests go to the running scene's world.
        Facade::SharedData = Shared;
    }
    // The impact system, then the given systems, initialised.
    template <class... After>
    void InitSystems() {
        Systems->Add<ProjectileCollisionDamageSystem>();
        (Systems->Add<After>(), ...);
        Systems->Init();
    }

    // A shot as launched: a 0.1 m ball (mass 0.1, no gravity, frictionless, as bouncy as
    // `bounciness`) with a collector, moving at `velocity`, with its records filled in.
    int Shot(glm::vec3 at, glm::vec3 velocity, ProjectileType type = ProjectileType::Damage,
             int ricochets = 3, float bounciness = 1.0f, bool withHealth = false) {
        engine::GameObject* object = engine::GameObject::Create("Shot");
        if (withHealth) object->AddComponent<Health>();
        object->GetTransform()->SetPosition(at);
        auto* collider = object->AddComponent<engine::SphereCollider>();
        collider->SetRadius(0.1f);
        engine::PhysicMaterial material;
        material.Bounciness = bounciness;
        material.BounceCombine = engine::PhysicMaterialCombine::Maximum;
        material.DynamicFriction = material.StaticFriction = 0.0f;
        material.FrictionCombine = engine::PhysicMaterialCombine::Minimum;
        collider->SetMaterial(material);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetMass(0.1f);
        body->SetUseGravity(false);
        const int entity = Collect(object)->EcsEntity();
        body->SetVelocity(velocity);  // after registering, which brings the body to rest

        Projectile& projectile = World().GetPool<Projectile>().Add(entity);
        projectile.Transform = object->GetTransform();
        projectile.ProjectileType = type;
        projectile.Damage = 7.0f;
        projectile.RaycastLayerMask = engine::LayerMask{0xFFFFFFFFu};
        projectile.RicochetCount = ricochets;
        projectile.HitEffectData.Prefab = HitPrefab;
        projectile.HoleEffectData.Prefab = HolePrefab;
        ProjectilePhysicsMovement& movement = World().GetPool<ProjectilePhysicsMovement>().Add(entity);
        movement.Transform = object->GetTransform();
        movement.Rigidbody = body;
        movement.StartVelocity = velocity;
        movement.StartPosition = at;
        return entity;
    }
    // A fixed 1 m box (a kinematic body once its collector needs one) that reports its impacts.
    CollisionCollector* Wall(glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
        return Collect(Box("Wall", at, 0.0f, false, size));
    }
    Projectile& ProjectileOf(int entity) { return World().GetPool<Projectile>().Get(entity); }
    engine::GameObject* ObjectOf(int entity) {
        return World().GetPool<GameObjectComponent>().Get(entity).Value.Get();
    }
    bool Marked(int entity) { return World().GetPool<GameObjectDestroy>().Has(entity); }
    template <class T>
    bool Has(int entity) {
        return World().GetPool<T>().Has(entity);
    }
    // The impacts `entity` reported in the frame just stepped.
    int ImpactsOf(int entity) {
        int count = 0;
        for (const PhysicCollisionData& data : Events<PhysicCollisionData>())
            count += data.firstEntity.packedEntity.Id == entity ? 1 : 0;
        return count;
    }
    // The effect requests made with this template, taken out of the world.
    std::vector<SpawnEffect> TakeEffects(const engine::ObjRef<engine::GameObject>& prefab) {
        std::vector<SpawnEffect> effects;
        auto& pool = World().GetPool<SpawnEffect>();
        for (int e : World().Filter<SpawnEffect>().End())
            if (pool.Get(e).Data.Prefab == prefab) {
                effects.push_back(pool.Get(e));
                pool.Del(e);
            }
        return effects;
    }
    // A frame with the systems; the impacts the shot reported are added to `impacts`.
    std::vector<Request> ShotFrame(int shot, int& impacts) {
        Frame();
        impacts += ImpactsOf(shot);
        Systems->Run();
        ClearEvents();
        return TakeRequests();
    }

    engine::ObjRef<engine::GameObject> HitPrefab;
    engine::ObjRef<engine::GameObject> HolePrefab;
};

}  // namespace game::test
