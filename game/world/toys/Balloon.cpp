/*
 * Update pushes the balloon's body upwards each frame and then, if there is a line renderer, has
 * DrawString set the string's two points. The lower point is kept between frames in
 * _lineRendererPoints, which lets a loose string ease into place instead of jumping.
 */
#include "game/world/toys/Balloon.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

#include <algorithm>

namespace game {

engine::Transform* Balloon::LineRendererTransform() {
    engine::LineRenderer* line = _lineRenderer.Get();
    return line ? line->GetTransform() : nullptr;
}

engine::Rigidbody* Balloon::Rigidbody() {
    // Looked up again whenever the cached reference is empty, so a body added later is still
    // found.
    if (!_rigidbody.Get()) _rigidbody = GetComponent<engine::Rigidbody>();
    return _rigidbody.Get();
}

void Balloon::Update() {
    const float dt = engine::Time::DeltaTime();
    // The flag limits the message to one per balloon, since this runs every frame.
    if (!_springJoint.Get() && !_reportedNoJoint) {
        _reportedNoJoint = true;
        engine::Log::Error("Balloon " + GetGameObject()->Name() + ": no spring joint; it only lifts");
    }
    if (engine::Rigidbody* body = Rigidbody())
        body->AddForce(engine::Vec3::Up() * (_useDeltaTime ? _force * dt : _force), _forceMode);
    if (_lineRenderer.Get()) DrawString(dt);
}

void Balloon::DrawString(float dt) {
    engine::LineRenderer* line = _lineRenderer.Get();
    if (_lineRendererPoints.size() != 2) _lineRendererPoints.resize(2, glm::vec3(0.0f));
    glm::vec3& top = _lineRendererPoints[0];
    glm::vec3& end = _lineRendererPoints[1];
    top = line->GetTransform()->Position();
    engine::SpringJoint* joint = _springJoint.Get();
    engine::Rigidbody* load = joint ? joint->connectedBody.Get() : nullptr;
    if (load) {
        // While tied, the end follows the load's anchor directly, without easing.
        end = load->GetTransform()->TransformPoint(joint->ConnectedAnchor());
    } else {
        const float hang = joint ? joint->minDistance : 0.0f;
        const glm::vec3 rest = top - engine::Vec3::Up() * hang;
        // Moves a share of the remaining gap: speed 3 and a frame of 0.1 s close 30% of it. The
        // clamp keeps a long frame from overshooting the rest point.
        end += (rest - end) * std::clamp(_restorationLineSpeed * dt, 0.0f, 1.0f);
    }
    line->UseWorldSpace = true;
    line->SetPositionCount(2);
    line->SetPosition(0, top);
    line->SetPosition(1, end);
}

}  // namespace game
