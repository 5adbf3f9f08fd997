#pragma once
/// The sandbox's physics toys: balloons that fly off above the map's ceiling take what they hold
/// with them, and black holes capture free bodies, pull them in on a spiral, shrink them and
/// swallow them at the core.
#include "engine/ecs/Ecs.h"
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/EcsComponents.h"

#include <glm/vec3.hpp>

namespace game {

class Balloon;
class BlackHole;
struct IsBusy;
struct PhysicTriggerData;

/// Destroys every balloon at or above MaxHeight, every balloon it is tied to in a row, and the
/// registered object at the end of that chain.
class BalloonSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// Takes MaxHeight from GameSettings.BalloonMaxHeight.
    BalloonSystem();
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    float MaxHeight = 500.0f;

private:
    void DestroyChain(Balloon& first);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _balloons = nullptr;
    engine::EcsPool<RefComponent<Balloon>>* _balloonPool = nullptr;
};

class BlackHoleSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// One captured body, on an entity of its own; the capture keeps the black hole's centre,
    /// axis and figures, so it goes on after the black hole is gone.
    struct InBlackHoleData {
        glm::vec3 CenterPoint{0.0f};
        glm::vec3 OrbitNormal{0.0f, 1.0f, 0.0f};
        float AttractionSpeed = 0.0f;
        float OrbitSpeed = 0.0f;
        float Radius = 0.0f;
        float OrbitRadius = 0.0f;
        float RemoveRadius = 0.0f;
        engine::ObjRef<engine::Rigidbody> Rigidbody;
        engine::ObjRef<engine::Transform> Transform;
        glm::vec3 InitScale{1.0f};
        engine::EcsPackedEntityWithWorld PackedEntity;

        template <class V>
        void Visit(V& v) {
            v("CenterPoint", CenterPoint);
            v("OrbitNormal", OrbitNormal);
            v("AttractionSpeed", AttractionSpeed);
            v("OrbitSpeed", OrbitSpeed);
            v("Radius", Radius);
            v("OrbitRadius", OrbitRadius);
            v("RemoveRadius", RemoveRadius);
            v("Rigidbody", Rigidbody);
            v("Transform", Transform);
            v("InitScale", InitScale);
            v("PackedEntity", PackedEntity);
        }
    };
    static constexpr float MinScale = 0.1f;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// One frame of a captured body's fall: moves and shrinks its transform.
    static void Pull(InBlackHoleData& data, float dt);

private:
    void TryCapture(const PhysicTriggerData& data);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsFilter* _captured = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerPool = nullptr;
    engine::EcsPool<RefComponent<BlackHole>>* _blackHoles = nullptr;
    engine::EcsPool<InBlackHoleData>* _capturedPool = nullptr;
    engine::EcsPool<IsBusy>* _busy = nullptr;
};

void RegisterToySystems();

}  // namespace game
