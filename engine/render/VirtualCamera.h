#pragma once
/// Virtual cameras: each describes a view (where from, where to, lens); the camera brain on a real
/// camera picks the winner (highest priority among active ones; on a tie the most recently
/// activated) in late update and copies its view, cutting or blending from where the view was.
/// A dolly path carries a virtual camera along a track by a position from 0 (start) to 1 (end).
#include "engine/reflect/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Camera;

/// A track of points in its object's space; positions along it go by distance.
class DollyPath : public Component {
public:
    std::vector<glm::vec3> Waypoints;
    bool Looped = false;

    template <class V>
    void Visit(V& v) {
        v("Waypoints", Waypoints);
        v("Looped", Looped);
    }

    /// World position at `normalized` (0 start, 1 end; clamped, or wrapped when looped).
    glm::vec3 EvaluatePosition(float normalized) const;
    /// Direction of travel at `normalized`, in world space.
    glm::vec3 EvaluateTangent(float normalized) const;
    /// Length of the track in its own space.
    float PathLength() const;

private:
    std::vector<glm::vec3> Points() const;
};

/// What a virtual camera (or a blend of two) shows.
struct CameraView {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;

    static CameraView Lerp(const CameraView& a, const CameraView& b, float t);
};

class VirtualCamera : public Component {
public:
    int Priority = 10;
    /// The camera sits at the follow target (plus the offset in the target's space) and, without a
    /// look-at target, turns with it.
    ObjRef<Transform> Follow;
    ObjRef<Transform> LookAt;
    glm::vec3 FollowOffset{0.0f};
    float FieldOfView = 60.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    /// With a path the camera rides it (the follow target is then ignored for position).
    ObjRef<DollyPath> Path;
    float PathPosition = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("Priority", Priority);
        v("Follow", Follow);
        v("LookAt", LookAt);
        v("FollowOffset", FollowOffset);
        v("FieldOfView", FieldOfView);
        v("NearClipPlane", NearClipPlane);
        v("FarClipPlane", FarClipPlane);
        v("Path", Path);
        v("PathPosition", PathPosition);
    }

    /// The view it shows now.
    CameraView ComputeView() const;
    /// Enabled virtual cameras on active objects.
    static const std::vector<VirtualCamera*>& AllActive();
    /// The highest priority among AllActive; on a tie the most recently activated; or null.
    static VirtualCamera* Winner();
    uint64_t ActivationOrder() const { return _activation; }
    /// Drops what this camera showed before (after a jump along its track): the brain's next
    /// switch to it cuts instead of blending.
    void ForgetPreviousState() { _previousStateValid = false; }
    bool PreviousStateIsValid() const { return _previousStateValid; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;
    uint64_t _activation = 0;
    bool _previousStateValid = true;
};

enum class CameraBlendStyle { Cut, EaseInOut, Linear };
ENGINE_ENUM_NAMES(CameraBlendStyle, {{CameraBlendStyle::Cut, "Cut"},
                                     {CameraBlendStyle::EaseInOut, "EaseInOut"},
                                     {CameraBlendStyle::Linear, "Linear"}});

/// On a camera's object: copies the winning virtual camera into that camera each late update.
class CameraBrain : public Component {
public:
    CameraBlendStyle DefaultBlend = CameraBlendStyle::EaseInOut;
    float DefaultBlendTime = 2.0f;  ///< seconds
    /// Blends in unscaled time (they then run while the game is paused).
    bool IgnoreTimeScale = false;

    template <class V>
    void Visit(V& v) {
        v("DefaultBlend", DefaultBlend);
        v("DefaultBlendTime", DefaultBlendTime);
        v("IgnoreTimeScale", IgnoreTimeScale);
    }

    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    /// 0 at the start of a blend, 1 when it is done (1 without a blend).
    float BlendProgress() const;
    const CameraView& Output() const { return _output; }

    void LateUpdate() override;

private:
    ObjRef<VirtualCamera> _active;
    CameraView _from;
    CameraView _output;
    float _elapsed = 0.0f;
    bool _blending = false;
    bool _hasOutput = false;
};

}  // namespace engine
