/*
 * Chooses one enabled virtual camera per late update and drives a real camera from it, with dolly
 * tracks as one way to place that camera. Virtual cameras enter and leave a shared list as they
 * are enabled and disabled, and the winner is searched for in that list. The brain asks the winner
 * for a freshly computed view, mixes it with a saved starting view while a blend runs, then writes
 * the result to its own transform and lens.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<VirtualCamera*>& ActiveCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

// Counts activations across all virtual cameras. Re-enabling a camera takes a new, higher number,
// so it moves ahead of others with equal priority.
uint64_t g_activations = 0;

}  // namespace

std::vector<glm::vec3> DollyPath::Points() const {
    std::vector<glm::vec3> points;
    const Transform* t = GetTransform();
    for (const glm::vec3& p : Waypoints) points.push_back(t->TransformPoint(p));
    // Repeating the first point makes the closing leg an ordinary segment, so callers can read
    // `segment + 1` without wrapping.
    if (Looped && points.size() > 1) points.push_back(points.front());
    return points;
}

float DollyPath::PathLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < Waypoints.size(); ++i) length += glm::length(Waypoints[i] - Waypoints[i - 1]);
    if (Looped && Waypoints.size() > 1) length += glm::length(Waypoints.front() - Waypoints.back());
    return length;
}

namespace {

// Segment index and the share along it for a normalised position, by distance.
bool Locate(const std::vector<glm::vec3>& points, float normalized, bool looped, size_t& segment,
            float& share) {
    if (points.size() < 2) return false;
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    // A looped track wraps, so 1.25 and -0.75 both give 0.25; an open one stops at its ends.
    float u = looped ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0f, 1.0f);
    float distance = u * total;
    for (size_t i = 1; i < points.size(); ++i) {
        const float length = glm::length(points[i] - points[i - 1]);
        // Points at 0, 3 and 4 on a line with 0.875 give distance 3.5: the first leg takes 3,
        // leaving 0.5, so segment 1 with share 0.5. The last segment also accepts whatever
        // rounding leaves over.
        if (distance <= length || i + 1 == points.size()) {
            segment = i - 1;
            share = length > 1e-9f ? std::clamp(distance / length, 0.0f, 1.0f) : 0.0f;
            return true;
        }
        distance -= length;
    }
    return false;
}

}  // namespace

glm::vec3 DollyPath::EvaluatePosition(float normalized) const {
    const std::vector<glm::vec3> points = Points();
    if (points.empty()) return GetTransform()->Position();
    size_t segment = 0;
    float share = 0.0f;
    // A single waypoint has no segment, so the camera stays on that point.
    if (!Locate(points, normalized, Looped, segment, share)) return points.front();
    return points[segment] + (points[segment + 1] - points[segment]) * share;
}

glm::vec3 DollyPath::EvaluateTangent(float normalized) const {
    const std::vector<glm::vec3> points = Points();
    size_t segment = 0;
    float share = 0.0f;
    if (!Locate(points, normalized, Looped, segment, share)) return GetTransform()->Forward();
    return Vec3::Normalized(points[segment + 1] - points[segment]);
}

CameraView CameraView::Lerp(const CameraView& a, const CameraView& b, float t) {
    CameraView v;
    v.Position = a.Position + (b.Position - a.Position) * t;
    v.Rotation = Quat::Slerp(a.Rotation, b.Rotation, t);
    v.FieldOfView = a.FieldOfView + (b.FieldOfView - a.FieldOfView) * t;
    v.NearClipPlane = a.NearClipPlane + (b.NearClipPlane - a.NearClipPlane) * t;
    v.FarClipPlane = a.FarClipPlane + (b.FarClipPlane - a.FarClipPlane) * t;
    return v;
}

CameraView VirtualCamera::ComputeView() const {
    CameraView view;
    const Transform* own = GetTransform();
    view.Position = own->Position();
    view.Rotation = own->Rotation();
    if (const DollyPath* path = Path.Get()) {
        view.Position = path->EvaluatePosition(PathPosition);
    } else if (const Transform* follow = Follow.Get()) {
        view.Position = follow->Position() + follow->Rotation() * FollowOffset;
        // Only following takes over the target's rotation; on a path the camera keeps its own
        // unless it has a look-at target.
        view.Rotation = follow->Rotation();
    }
    if (const Transform* target = LookAt.Get()) {
        // Measured from the position chosen above, so aiming must come after the path and follow
        // steps.
        const glm::vec3 to = target->Position() - view.Position;
        // A target practically at the camera gives no direction; the rotation chosen so far then
        // stays.
        if (glm::dot(to, to) > 1e-10f) view.Rotation = Quat::LookRotation(to);
    }
    view.FieldOfView = FieldOfView;
    view.NearClipPlane = NearClipPlane;
    view.FarClipPlane = FarClipPlane;
    return view;
}

const std::vector<VirtualCamera*>& VirtualCamera::AllActive() {
    return ActiveCameras();
}

VirtualCamera* VirtualCamera::Winner() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : ActiveCameras())
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->_activation > best->_activation))
            best = c;
    return best;
}

void VirtualCamera::OnEnable() {
    _activation = ++g_activations;
    ActiveCameras().push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(ActiveCameras(), this);
}

float CameraBrain::BlendProgress() const {
    if (!_blending) return 1.0f;
    return DefaultBlendTime > 0.0f ? std::clamp(_elapsed / DefaultBlendTime, 0.0f, 1.0f) : 1.0f;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* winner = VirtualCamera::Winner();
    // With no winner the real camera keeps its last transform and lens.
    if (!winner) return;
    if (winner != _active.Get()) {
        // The blend starts from what the camera showed last, so a switch mid-blend stays smooth
        // and a previous camera that is gone does not matter.
        _blending = _hasOutput && winner->_previousStateValid && DefaultBlend != CameraBlendStyle::Cut &&
                    DefaultBlendTime > 0.0f;
        // A forgotten state suppresses the blend for one switch only; later switches to this
        // camera can blend again.
        winner->_previousStateValid = true;
        // Must be saved before `_output` is overwritten below. Elapsed time restarts at zero, so
        // the first blended frame still shows this view.
        _from = _output;
        _elapsed = 0.0f;
        _active = winner;
    } else if (_blending) {
        _elapsed += IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    }
    // Computed anew during a blend too, so the blend ends on the winner's current view even if it
    // moves.
    const CameraView target = winner->ComputeView();
    if (_blending) {
        const float t = BlendProgress();
        // Smoothstep has zero slope at both ends: t = 0.25 gives 0.15625, t = 0.5 gives 0.5.
        const float eased = DefaultBlend == CameraBlendStyle::EaseInOut ? t * t * (3.0f - 2.0f * t) : t;
        _output = CameraView::Lerp(_from, target, eased);
        if (t >= 1.0f) _blending = false;
    } else {
        _output = target;
    }
    _hasOutput = true;

    GetTransform()->SetPositionAndRotation(_output.Position, _output.Rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->FieldOfView = _output.FieldOfView;
        camera->NearClipPlane = _output.NearClipPlane;
        camera->FarClipPlane = _output.FarClipPlane;
    }
}

}  // namespace engine
