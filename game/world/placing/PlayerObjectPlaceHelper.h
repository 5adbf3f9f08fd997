#pragma once
/// The player's placing tool, driven by the two tool joysticks: the lower one carries a new copy
/// of the selected catalogue object along the trace and drops it where its box finds room; the
/// upper one lifts the object the trace rests on for a moment and carries it while held.
#include "engine/reflect/Enum.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/frame/ecs/AEcsComponent.h"
#include "game/world/placing/PlaceTrace.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
}

namespace game {

class ObjectPlaceHelper;
class SandboxSharedData;

enum class PlaceMode { none = 0, pickup = 1, place1 = 2, place2 = 3, waitRelease = 4 };
ENGINE_ENUM_NAMES(PlaceMode, {{PlaceMode::none, "none"},
                              {PlaceMode::pickup, "pickup"},
                              {PlaceMode::place1, "place1"},
                              {PlaceMode::place2, "place2"},
                              {PlaceMode::waitRelease, "waitRelease"}});

class PlayerObjectPlaceHelper : public AEcsComponent {
public:
    /// Start of the trace, in this component's own space.
    glm::vec3 startPos{0.0f};
    /// Degrees the first segment is turned from the camera's forward towards straight up.
    float startAngle = 0.0f;
    float pickupTime = 1.5f;          ///< seconds of resting the trace on one object before it is lifted
    float rotateSpeed = 60.0f;        ///< degrees per second of the turn buttons
    float traceSegmentLenght = 1.0f;  ///< also the ribbon's texture step
    float traceSegmentWidth = 0.1f;
    float traceSegmentAngleDown = 10.0f;
    int32_t traceMaxSegments = 200;     ///< most points in one trace
    float traceStartAngleMin = 10.0f;   // carried by the content, read by nothing
    float traceStartAngleMax = -10.0f;  // carried by the content, read by nothing
    /// Draws the ribbon; its object's MeshFilter receives the ribbon mesh.
    engine::ObjRef<engine::MeshRenderer> meshRenderer;
    /// Marker at the trace's last point.
    engine::ObjRef<engine::Transform> _endDummy;

    /// Run-time state.
    engine::ObjRef<engine::GameObject> _objectForPlace;
    PlaceMode _mode = PlaceMode::none;
    engine::ObjRef<ObjectPlaceHelper> pickupObject;
    float pickupTimer = 0.0f;
    /// The placing direction about the vertical axis, degrees; kept between placings.
    float objectDirAngle = 0.0f;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<PlayerObjectPlaceHelper>(world, entity);
    }
    using AEcsComponent::Validate;
    /// False with prefix + " meshRenderer is null" or " endDummy is null", the first that applies.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    /// One step of the tool for this frame's input; `world` is the scene's entity world.
    void Run(const PlayerInputData& input, engine::EcsWorld& world);

    /// Forward turned objectDirAngle degrees about the vertical axis.
    glm::vec3 ObjectDir() const;
    /// The last trace built, first point first.
    const std::vector<glm::vec3>& TracePoints() const { return _points; }
    /// The ribbon the trace renderer shows.
    const engine::Mesh& RibbonMesh() const { return *_ribbon; }

    template <class V>
    void Visit(V& v) {
        v("startPos", startPos);
        v("startAngle", startAngle);
        v("pickupTime", pickupTime);
        v("rotateSpeed", rotateSpeed);
        v("traceSegmentLenght", traceSegmentLenght);
        v("traceSegmentWidth", traceSegmentWidth);
        v("traceSegmentAngleDown", traceSegmentAngleDown);
        v("traceMaxSegments", traceMaxSegments);
        v("traceStartAngleMin", traceStartAngleMin);
        v("traceStartAngleMax", traceStartAngleMax);
        v("meshRenderer", meshRenderer);
        v("_endDummy", _endDummy);
    }

private:
    struct Masks {
        uint32_t Trace = 0;  ///< "Default" and "Ground"
        uint32_t Clear = 0;  ///< every layer but "ObjectForPlace"
    };

    void StepPickup(const PlayerInputData& input, engine::EcsWorld& world, const Masks& masks);
    void StepPlace1(const PlayerInputData& input, engine::EcsWorld& world, const Masks& masks);
    void StepPlace2(const PlayerInputData& input, engine::EcsWorld& world, const Masks& masks);
    void TryPlace1(engine::EcsWorld& world);
    /// Builds the trace from the camera and the ribbon; the object the trace hit, or null.
    engine::GameObject* BuildTrace(const Masks& masks);
    /// Carries the object along the trace: ten passes of the place search.
    void PlaceProcedure(const Masks& masks);
    /// Sets the carried object, with the select or deselect message.
    void SetObjectForPlace(engine::GameObject* object);
    void ShowTrace(bool show);
    void ShowEndDummy(bool show);
    void PutEndDummy();
    SandboxSharedData* Sandbox();
    engine::Camera* TraceCamera();
    PlaceTraceSettings TraceSettings(uint32_t hitMask) const;

    std::vector<glm::vec3> _points;
    std::shared_ptr<engine::Mesh> _ribbon = std::make_shared<engine::Mesh>();
    std::weak_ptr<SandboxSharedData> _sandboxSharedData;
    engine::ObjRef<engine::Camera> _camera;
    /// Set while an object is carried, so that one destroyed by something else is noticed.
    bool _carrying = false;
    /// The missing selection is reported once per press of tool 1.
    bool _reportedNoSelection = false;
};

}  // namespace game
