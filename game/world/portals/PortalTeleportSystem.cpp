/*
 * Works through the physics trigger records: an exit takes one entry off the portal's
 * ObjectsInside, and any other valid record goes to Enter, which sends the body to the partner.
 * LastTeleported joins the two ends of a trip: Enter sets it on the partner, and the record that
 * the arrival causes there clears it instead of sending the body back. ObjectsInside holds one
 * entry per collider, so a body counts as inside until its last collider has left.
 */
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/player/Player.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/portals/Portal.h"
#include "game/world/portals/PortalSystems.h"

#include <algorithm>

namespace game {

void PortalTeleportSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _triggers = &_world->Filter<PhysicTriggerData>().End();
    _triggerPool = &_world->GetPool<PhysicTriggerData>();
    _portals = &_world->GetPool<RefComponent<Portal>>();
    _portalables = &_world->GetPool<RefComponent<Portalable>>();
    _players = &_world->GetPool<RefComponent<Player>>();
}

void PortalTeleportSystem::Run(engine::EcsSystems&) {
    for (int e : *_triggers) {
        PhysicTriggerData& data = _triggerPool->Get(e);
        if (!data.IsValid()) continue;
        const int bodyEntity = data.firstEntity;
        const int portalEntity = data.otherEntity;
        if (!_portalables->Has(bodyEntity) || !_portals->Has(portalEntity)) continue;
        CollisionCollector* collector = data.first.Get();
        Portal* portal = _portals->Get(portalEntity).Value.Get();
        if (!collector || !portal) continue;
        engine::GameObject* body = collector->GetGameObject();
        auto& inside = portal->ObjectsInside;
        if (data.mode == PhysicTriggerData::Mode::Exit) {
            // Takes off one entry only: a body that entered with two colliders is listed twice,
            // and after the first exit it still counts as inside.
            auto it = std::find_if(inside.begin(), inside.end(), [&](const auto& o) { return o.Get() == body; });
            if (it != inside.end()) inside.erase(it);
            continue;
        }
        Enter(*body, *portal, bodyEntity, data);
    }
}

void PortalTeleportSystem::Enter(engine::GameObject& body, Portal& portal, int bodyEntity, PhysicTriggerData& data) {
    auto& inside = portal.ObjectsInside;
    if (portal.LastTeleported.Get() == &body) {
        // It has just come through the partner: recorded, not sent back.
        inside.emplace_back(&body);
        portal.LastTeleported = nullptr;
        return;
    }
    if (std::any_of(inside.begin(), inside.end(), [&](const auto& o) { return o.Get() == &body; })) {
        inside.emplace_back(&body);  // another of its colliders
        return;
    }
    Portal* linked = portal.Linked();
    // Nothing is recorded on this path, so the later exit finds no entry and changes nothing.
    if (!portal.HasLinks() || !linked) return;  // the portal logged its missing link at start

    engine::Transform* transform = body.GetTransform();
    // Kept so that the last SetParent can give the body back its own parent, with its new world
    // pose unchanged.
    engine::Transform* parent = transform->Parent();
    // The pose relative to the entered portal becomes the pose relative to the partner.
    transform->SetParent(portal.GetTransform(), true);
    // False keeps the local pose: a body one unit in front of the entered portal lands one unit in
    // front of the partner.
    transform->SetParent(linked->GetTransform(), false);
    transform->SetParent(parent, true);
    engine::Rigidbody* rb = data.first->RB();
    if (rb) rb->SetPosition(transform->Position());
    // Has to be set before the partner's own enter record is handled, or the body would be sent
    // straight back.
    linked->LastTeleported = &body;
    // Recorded here although the body has already left: a second collider's enter record then ends
    // at the check above instead of teleporting the body again.
    inside.emplace_back(&body);
    // The velocity keeps its world direction; only its length changes.
    if (rb && linked->portalSpeedMod != 1.0f) rb->SetVelocity(rb->Velocity() * linked->portalSpeedMod);
    if (!portal._dontSendAnalytics && _players->Has(bodyEntity)) ProxyAnalytics::PortalPlayerEnter(portal._title);
}

void RegisterPortalSystems() {
    SystemRegistry::Register<PortalTeleportSystem>("PortalTeleportSystem");
    SystemRegistry::Register<PortalCameraControlSystem>("PortalCameraControlSystem");
}

}  // namespace game
