#pragma once
/// A living character's ragdoll that hard hits knock down and that gets up again by itself: it
/// lies for a while, blends its bones into the first frame of its stand-up clip, plays the clip
/// and is animated again. Registration adds RefComponent<SmartRagdoll>.
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/ragdoll/RagdollHolder.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

class RagdollConfig;

/// How the hips are found: the animator's humanoid hips, or set in content. (The content
/// spelling binds.)
enum class RagdollType : int32_t { Humonoid = 0, Generic = 1 };
ENGINE_ENUM_NAMES(RagdollType, {{RagdollType::Humonoid, "Humonoid"}, {RagdollType::Generic, "Generic"}});

enum class SmartRagdollState : int32_t { Animate = 0, Ragdoll = 1, StandingUp = 2, ResettingBones = 3 };
ENGINE_ENUM_NAMES(SmartRagdollState, {{SmartRagdollState::Animate, "Animate"},
                                      {SmartRagdollState::Ragdoll, "Ragdoll"},
                                      {SmartRagdollState::StandingUp, "StandingUp"},
                                      {SmartRagdollState::ResettingBones, "ResettingBones"}});

class SmartRagdoll : public AEcsComponent {
public:
    /// A bone's local pose.
    struct BoneTransform {
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    RagdollType _type = RagdollType::Humonoid;
    engine::ObjRef<engine::Transform> _hipsBoneTransform;
    std::vector<BoneTransform> _standUpBoneTransforms;
    std::vector<BoneTransform> _ragdollBoneTransforms;
    engine::ObjRef<engine::Animator> _animator;
    engine::ObjRef<RagdollHolder> _ragdollHolder;
    std::vector<engine::ObjRef<engine::Transform>> _bones;
    SmartRagdollState _currentState = SmartRagdollState::Animate;
    float _timeToWakeUp = 0.0f;
    float _elapsedResetBonesTime = 0.0f;
    float _currentAllowFirstRagdollTime = 0.0f;
    bool _lockExitRagdoll = false;
    glm::vec3 startScale{1.0f};
    std::vector<std::pair<engine::ObjRef<engine::CharacterJoint>, glm::vec3>> jointValues;

    template <class V>
    void Visit(V& v) {
        v("_type", _type, engine::FieldOptions::EnumAsName);
        v("_hipsBoneTransform", _hipsBoneTransform);
        v("_currentState", _currentState, engine::FieldOptions::EnumAsName);
        v("_timeToWakeUp", _timeToWakeUp);
        v("_elapsedResetBonesTime", _elapsedResetBonesTime);
        v("_currentAllowFirstRagdollTime", _currentAllowFirstRagdollTime);
        v("LockExitRagdoll", _lockExitRagdoll);
        v("startScale", startScale);
    }

    /// A holder was found (and, for a Generic rig, its hips).
    bool HasRagdoll() const { return _hasRagdoll; }
    bool CanAnimate() const { return _currentState == SmartRagdollState::Animate; }
    bool LockExitRagdoll() const { return _lockExitRagdoll; }
    void SetLockExitRagdoll(bool locked) { _lockExitRagdoll = locked; }
    SmartRagdollState CurrentState() const { return _currentState; }

    /// Adds RefComponent<SmartRagdoll>, finds the holder, animator, hips and bones, takes the
    /// stand-up pose and remembers the scale and the joints' connected anchors.
    void InitEcs(engine::EcsWorld& world, int entity) override;
    /// Knocks the character down (not before it is AllowFirstRagdollTime old); from any state,
    /// the wake-up countdown starts again.
    void TriggerRagdoll();
    /// As above, and pushes the body nearest to the hit point by `force` as an impulse there.
    void TriggerRagdoll(glm::vec3 force, glm::vec3 hitPoint);
    /// The holder's body nearest to the point; null without a holder or bodies.
    engine::Rigidbody* FindHitRigidbody(glm::vec3 hitPoint);
    /// One step of the state machine on scaled frame time.
    void UpdateStates();
    /// The character's age counter.
    void Update() override;
    /// Every character joint on the object or below it, inactive ones included; found on first use.
    const std::vector<engine::ObjRef<engine::CharacterJoint>>& Joints();

private:
    void Initialise();
    void AlignRotationToHips();
    void AlignPositionToHips();
    void StorePose(std::vector<BoneTransform>& into) const;
    void BlendBones(float t);
    static const RagdollConfig& Config();

    std::vector<engine::ObjRef<engine::CharacterJoint>> _joints;
    bool _jointsFound = false;
    bool _hasRagdoll = false;
    bool _hasStandUpPose = false;
};

/// The normalised linear blend of two rotations along the shorter way (the second is negated when
/// they lie on opposite hemispheres).
glm::quat BlendRotation(glm::quat from, glm::quat to, float t);

/// A dying object with it leaves its ragdoll behind as an object of its own for a few seconds.
class DieWithRagdoll : public AEcsComponent {
public:
    engine::ObjRef<engine::Animator> _animator;
    engine::ObjRef<RagdollHolder> _ragdollHolder;

    bool HasRagdoll() const { return _ragdollHolder.Get() != nullptr; }
    /// Adds RefComponent<DieWithRagdoll> and finds the holder (logged when missing) and animator.
    void InitEcs(engine::EcsWorld& world, int entity) override;

    template <class V>
    void Visit(V&) {}
};

}  // namespace game
