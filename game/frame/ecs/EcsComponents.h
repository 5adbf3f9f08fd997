#pragma once
/// Entity components of the bridge between scene objects and entities, plain value records.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"

namespace game {

/// Leads from an entity to its scene component of type T.
template <class T>
struct RefComponent {
    engine::ObjRef<T> Value;

    template <class V>
    void Visit(V& v) {
        v("Value", Value);
    }
};

/// The scene object mirrored by the entity; set by registration.
struct GameObjectComponent {
    engine::ObjRef<engine::GameObject> Value;

    template <class V>
    void Visit(V& v) {
        v("Value", Value);
    }
};

/// Request: destroy this entity, its child entities and their scene objects.
struct GameObjectDestroy {};

/// On a child entity: its parent.
struct Parent {
    engine::EcsPackedEntityWithWorld Entity;

    template <class V>
    void Visit(V& v) {
        v("Entity", Entity);
    }
};

/// On a parent entity: at least one child points to it.
struct HasChild {};

/// On a parent entity while a destruction runs: re-test HasChild at the end.
struct CheckHasChild {};

/// Countdown in seconds of scaled time.
struct Timer {
    float value = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("value", value);
    }
};

/// Added when Timer::value reaches 0.
struct TimerDone {};

}  // namespace game
