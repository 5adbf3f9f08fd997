#pragma once
/// The sandbox's portal systems: bodies that enter a portal's volume come out at its partner, and
/// each partner's look camera is placed where the viewer would stand behind the partner.
#include "engine/ecs/Ecs.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class Portal;
class Portalable;
class Player;
struct PhysicTriggerData;

/// Teleports a Portalable body once per entry into a portal's volume, at the same pose relative
/// to the partner, its speed scaled by the partner's portalSpeedMod.
class PortalTeleportSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Enter(engine::GameObject& body, Portal& portal, int bodyEntity, PhysicTriggerData& data);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerPool = nullptr;
    engine::EcsPool<RefComponent<Portal>>* _portals = nullptr;
    engine::EcsPool<RefComponent<Portalable>>* _portalables = nullptr;
    engine::EcsPool<RefComponent<Player>>* _players = nullptr;
};

/// Places every portal's partner camera from the main camera and keeps each portal's distance
/// to the viewer.
class PortalCameraControlSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    /// The main camera's transform, taken on first use and then kept.
    engine::Transform* CameraTransform();

private:
    engine::EcsFilter* _portals = nullptr;
    engine::EcsPool<RefComponent<Portal>>* _portalPool = nullptr;
    engine::ObjRef<engine::Transform> _cameraTransform;
};

void RegisterPortalSystems();

}  // namespace game
