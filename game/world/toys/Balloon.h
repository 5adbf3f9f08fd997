#pragma once
/// A balloon: it floats up with a constant force, tied by its spring joint to a body it may lift,
/// and draws its string from itself to where it is tied (or, untied, a string hanging down).
/// BalloonSystem takes it, and what it holds, away above the map's ceiling height.
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class Balloon : public AEcsComponent {
public:
    float _force = 5.0f;
    engine::ForceMode _forceMode = engine::ForceMode::Force;
    bool _useDeltaTime = false;
    engine::ObjRef<engine::SpringJoint> _springJoint;
    engine::ObjRef<engine::LineRenderer> _lineRenderer;
    float _restorationLineSpeed = 3.0f;
    /// The string's two ends in world space.
    std::vector<glm::vec3> _lineRendererPoints{glm::vec3(0.0f), glm::vec3(0.0f)};

    engine::Transform* Transform() { return GetTransform(); }
    engine::Transform* LineRendererTransform();
    engine::Rigidbody* Rigidbody();
    engine::SpringJoint* SpringJoint() const { return _springJoint.Get(); }
    bool ShowLineRendererSettings() const { return _lineRenderer.Get() != nullptr; }

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Balloon>(world, entity); }
    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("_force", _force);
        v("_forceMode", _forceMode);
        v("_useDeltaTime", _useDeltaTime);
        v("_springJoint", _springJoint);
        v("_lineRenderer", _lineRenderer);
        v("_restorationLineSpeed", _restorationLineSpeed);
        v("_lineRendererPoints", _lineRendererPoints);
    }

private:
    void DrawString(float dt);

    engine::ObjRef<engine::Rigidbody> _rigidbody;
    bool _reportedNoJoint = false;
};

}  // namespace game
