#pragma once
/// Trigger and collision notices turned into one-frame event entities, so that every system of
/// the frame can read them.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/scene/ObjRef.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace game {

class CollisionCollector;

/// An entity packed with its generation at the time of the notice.
struct SaveEntity {
    engine::EcsPackedEntityWithWorld packedEntity;

    template <class V>
    void Visit(V& v) {
        v("packedEntity", packedEntity);
    }
};

/// A trigger entry or exit. (The trigger collider joins these fields with the physics bridge.)
struct PhysicTriggerData {
    enum class Mode : int32_t { Enter = 0, Exit = 1 };
    Mode mode = Mode::Enter;
    engine::ObjRef<CollisionCollector> first;
    engine::ObjRef<CollisionCollector> other;
    SaveEntity firstEntity;
    SaveEntity otherEntity;

    template <class V>
    void Visit(V& v) {
        v("mode", mode, engine::FieldOptions::EnumAsName);
        v("first", first);
        v("other", other);
        v("firstEntity", firstEntity);
        v("otherEntity", otherEntity);
    }
};
ENGINE_ENUM_NAMES(PhysicTriggerData::Mode,
                  {{PhysicTriggerData::Mode::Enter, "Enter"}, {PhysicTriggerData::Mode::Exit, "Exit"}});

/// A collision with both bodies' velocities from before the impact. (The contact point joins
/// these fields with the physics bridge.)
struct PhysicCollisionData {
    engine::ObjRef<CollisionCollector> first;
    glm::vec3 firstVel{0.0f};
    engine::ObjRef<CollisionCollector> other;
    glm::vec3 otherVel{0.0f};
    SaveEntity firstEntity;
    SaveEntity otherEntity;

    template <class V>
    void Visit(V& v) {
        v("first", first);
        v("firstVel", firstVel);
        v("other", other);
        v("otherVel", otherVel);
        v("firstEntity", firstEntity);
        v("otherEntity", otherEntity);
    }
};

}  // namespace game
