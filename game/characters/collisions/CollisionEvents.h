#pragma once
/// Trigger and collision notices turned into one-frame event entities, so that every system of
/// the frame can read them.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/scene/ObjRef.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {
class Collider;
class EcsWorld;
}  // namespace engine

namespace game {

class CollisionCollector;

/// An entity packed with its generation at the time of the notice.
struct SaveEntity {
    engine::EcsPackedEntityWithWorld packedEntity;

    /// Packs the entity with the generation it has now.
    void Set(engine::EcsWorld& world, int entity);
    /// Still alive with that generation (false once its world is gone or destroyed).
    bool IsValid() const;
    /// The entity id, for pool look-ups in its world.
    operator int() const { return packedEntity.Id; }

    template <class V>
    void Visit(V& v) {
        v("packedEntity", packedEntity);
    }
};

/// A trigger entry or exit: `first` was notified about `triggerCollider`, which belongs to `other`.
struct PhysicTriggerData {
    enum class Mode : int32_t { Enter = 0, Exit = 1 };
    Mode mode = Mode::Enter;
    engine::ObjRef<CollisionCollector> first;
    engine::ObjRef<CollisionCollector> other;
    engine::ObjRef<engine::Collider> triggerCollider;
    SaveEntity firstEntity;
    SaveEntity otherEntity;

    /// Both entities alive and the collider not destroyed.
    bool IsValid() const;

    template <class V>
    void Visit(V& v) {
        v("mode", mode, engine::FieldOptions::EnumAsName);
        v("first", first);
        v("other", other);
        v("triggerCollider", triggerCollider);
        v("firstEntity", firstEntity);
        v("otherEntity", otherEntity);
    }
};
ENGINE_ENUM_NAMES(PhysicTriggerData::Mode,
                  {{PhysicTriggerData::Mode::Enter, "Enter"}, {PhysicTriggerData::Mode::Exit, "Exit"}});

/// A collision with both bodies' velocities from before the impact and its first contact, seen
/// from `first` (the contact's normal points toward it).
struct PhysicCollisionData {
    engine::ObjRef<CollisionCollector> first;
    glm::vec3 firstVel{0.0f};
    engine::ObjRef<CollisionCollector> other;
    glm::vec3 otherVel{0.0f};
    engine::ContactPoint contactPoint;
    SaveEntity firstEntity;
    SaveEntity otherEntity;

    /// Both entities alive.
    bool IsValid() const;

    template <class V>
    void Visit(V& v) {
        v("first", first);
        v("firstVel", firstVel);
        v("other", other);
        v("otherVel", otherVel);
        v("contactPoint", contactPoint);
        v("firstEntity", firstEntity);
        v("otherEntity", otherEntity);
    }
};

}  // namespace game
