#pragma once
// Collision fixture: a booted empty scene at exact 1/64 s frames (one physics step each) with an
// entity world, builders for boxes that carry a collector, and readers for the events and damage
// requests a frame leaves. Bodies float (no gravity) unless a test drops them.
#include "../../SystemsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/collisions/CollisionMarkers.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/frame/ecs/EcsFactory.h"

#include <string>
#include <vector>

namespace game::test {

// A damage request as the damage step would read it.
struct Request {
    int To = -1;
    float Value = 0.0f;
    DamageReason Reason = DamageReason::Unknown;
};

class CollisionTest : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        engine::PhysicsWorld::Instance().SetLayerCollisions(engine::LayerCollisionMatrix{});
        Write("GameSettings.json", R"({"$type": "GameSettings"})");
    }
    void TearDown() override {
        GameSystemsTest::TearDown();
        engine::PhysicsWorld::Instance().SetLayerCollisions(engine::LayerCollisionMatrix{});
    }

    // A 1 m box (a body unless `mass` is 0, which leaves a static collider) without gravity.
    engine::GameObject* Box(const std::string& name, glm::vec3 position, float mass = 1.0f,
                            bool kinematic = false, glm::vec3 size = glm::vec3(1.0f)) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        if (mass > 0.0f) {
            auto* body = object->AddComponent<engine::Rigidbody>();
            body->SetMass(mass);
            body->SetUseGravity(false);
            body->SetIsKinematic(kinematic);
        }
        return object;
    }
    // Adds a collector (and any other mirrored components first) and registers the object.
    CollisionCollector* Collect(engine::GameObject* object) {
        auto* collector = object->AddComponent<CollisionCollector>();
        EcsFactory::RegisterInEcs(object, World());
        return collector;
    }
    // A box with a collector and a Health, registered, moving at `velocity`.
    CollisionCollector* Hurtable(const std::string& name, glm::vec3 position, float mass,
                                 glm::vec3 velocity = glm::vec3(0.0f)) {
        engine::GameObject* object = Box(name, position, mass);
        object->AddComponent<Health>();
        CollisionCollector* collector = Collect(object);
        collector->RB()->SetVelocity(velocity);
        return collector;
    }

    // Takes an object out at once, with its entity, so that the next case of a table starts clean.
    void Remove(engine::GameObject* object) {
        std::shared_ptr<engine::EcsWorld> world;
        int entity = -1;
        if (auto* mirrored = object->GetComponent<AEcsComponent>();
            mirrored && mirrored->IsEcsInited && mirrored->PackedEcsEntity().Unpack(world, entity))
            world->DelEntity(entity);
        engine::Object::DestroyImmediate(object);
    }

    template <class T>
    std::vector<T> Events() {
        std::vector<T> events;
        auto& pool = World().GetPool<T>();
        for (int e : World().Filter<T>().End()) events.push_back(pool.Get(e));
        return events;
    }
    template <class T>
    std::vector<int> EventEntities() {
        std::vector<int> entities;
        for (int e : World().Filter<T>().End()) entities.push_back(e);
        return entities;
    }
    // The frame's events go, as the pipeline deletes them at the end of each frame.
    void ClearEvents() {
        for (int e : EventEntities<PhysicCollisionData>()) World().GetPool<PhysicCollisionData>().Del(e);
        for (int e : EventEntities<PhysicTriggerData>()) World().GetPool<PhysicTriggerData>().Del(e);
    }
    // Takes the damage requests out of the world.
    std::vector<Request> TakeRequests() {
        std::vector<Request> requests;
        auto& pool = World().GetPool<DamageComponent>();
        for (int e : World().Filter<DamageComponent>().End()) {
            const DamageComponent& damage = pool.Get(e);
            requests.push_back({damage.To.Id, damage.Value, damage.Reason});
            pool.Del(e);
        }
        return requests;
    }
    // One frame: the physics step and updates, then the systems, then the frame-end deletion of
    // the events. Returns the requests the systems made.
    std::vector<Request> RunFrame() {
        Frame();
        Systems->Run();
        ClearEvents();
        return TakeRequests();
    }
    // Frames until the first collision event; returns the requests of that frame.
    std::vector<Request> RunUntilContact(int limit = 30) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            const bool touched = World().GetPool<PhysicCollisionData>().Count() > 0;
            Systems->Run();
            ClearEvents();
            std::vector<Request> requests = TakeRequests();
            if (touched) return requests;
        }
        ADD_FAILURE() << "nothing touched in " << limit << " frames";
        return {};
    }
    // Frames until some request appears (at most `limit`); returns those of that frame.
    std::vector<Request> RunUntilRequests(int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            std::vector<Request> requests = RunFrame();
            if (!requests.empty()) return requests;
        }
        return {};
    }
};

}  // namespace game::test
