#pragma once
/// One of a pair of linked portals: its surface shows the picture its partner's look camera takes
/// from behind the partner, and a Portalable body entering its volume comes out at the partner
/// (PortalTeleportSystem). The look cameras are placed by PortalCameraControlSystem; the portal
/// ripples its surface and renders the partner's camera itself, less often the farther it is.
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace game {

class Portal : public AEcsComponent {
public:
    engine::ObjRef<Portal> linkedPortal;
    engine::ObjRef<engine::Camera> lookCamera;
    engine::ObjRef<engine::MeshRenderer> plane;
    float planeNoise = 0.1f;
    float planeTimescale = 10.0f;
    float cameraOffDistance = 10.0f;
    float portalVisualQuality = 1.0f;
    float portalSpeedMod = 1.0f;
    bool _dontSendAnalytics = false;
    std::string _title;
    /// One entry per contact of a body inside the volume (a body may be listed several times).
    std::vector<engine::ObjRef<engine::GameObject>> ObjectsInside;
    float DistanceToPlayer = 1.0f;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec3> vertices;
    engine::ObjRef<engine::GameObject> LastTeleported;
    float linkedCamTimer = 0.0f;

    float PortalSpeedMod() const { return portalSpeedMod; }
    bool DontSendAnalytics() const { return _dontSendAnalytics; }
    const std::string& Title() const { return _title; }
    Portal* Linked() const { return linkedPortal.Get(); }
    engine::Camera* Camera() const { return lookCamera.Get(); }
    engine::Material* PlaneMaterial() const;
    /// The surface's mesh filter, taken from `plane` on first use.
    engine::MeshFilter* MeshFilter();
    /// The links the portal cannot work without are set (else it neither teleports nor renders).
    bool HasLinks() const { return linkedPortal.Get() && lookCamera.Get() && plane.Get(); }

    /// The picture's size for a screen: the quality share of each side, halves rounded to even.
    static int TextureSide(float quality, int screenSide);

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Portal>(world, entity); }
    bool Validate(const std::string& sPrefix, Mode mode) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    template <class V>
    void Visit(V& v) {
        v("linkedPortal", linkedPortal);
        v("lookCamera", lookCamera);
        v("plane", plane);
        v("planeNoise", planeNoise);
        v("planeTimescale", planeTimescale);
        v("cameraOffDistance", cameraOffDistance);
        v("portalVisualQuality", portalVisualQuality);
        v("portalSpeedMod", portalSpeedMod);
        v("_dontSendAnalytics", _dontSendAnalytics);
        v("_title", _title);
        v("ObjectsInside", ObjectsInside);
        v("DistanceToPlayer", DistanceToPlayer);
        v("LastTeleported", LastTeleported);
        v("linkedCamTimer", linkedCamTimer);
    }

private:
    /// Renders the linked portal's look camera once, without shadows.
    void RenderLinkedCamera();
    /// One log line the first time the portal finds a link missing; false while one is.
    bool CheckLinks();

    engine::ObjRef<engine::MeshFilter> _meshFilter;
    bool _reportedMissingLinks = false;
};

/// Marks an object that may pass through portals; it sits beside the body's CollisionCollector.
class Portalable : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Portalable>(world, entity); }
};

}  // namespace game
