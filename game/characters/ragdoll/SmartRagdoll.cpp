/*
 * Runs a character's cycle from animation to a physics ragdoll and back to its feet. InitEcs finds
 * the limbs and records the opening pose of the stand-up clip; a trigger hands the limbs to
 * physics, and UpdateStates then lets the body lie, blends its bones to that pose, plays the clip
 * and returns to animation. While the body lies, the character's root follows the hips, so it gets
 * up where it fell. The bone list and the two stored poses share their indices and must keep the
 * same order.
 */
#include "game/characters/ragdoll/SmartRagdoll.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/characters/ragdoll/RagdollConfig.h"
#include "game/frame/settings/AssetsManager.h"

#include <glm/ext/quaternion_geometric.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

namespace {

// Depth first with the parent before its children, so the hips are entry 0, which
// AlignPositionToHips relies on. An inactive child is left out with everything below it.
void CollectBones(engine::Transform* bone, std::vector<engine::ObjRef<engine::Transform>>& out) {
    out.emplace_back(bone);
    for (engine::Transform* child : bone->Children())
        if (child->GetGameObject()->ActiveSelf()) CollectBones(child, out);
}

}  // namespace

// The fallback is static, so the returned reference stays valid when the settings have no ragdoll
// configuration.
const RagdollConfig& SmartRagdoll::Config() {
    static const RagdollConfig defaults;
    const RagdollConfig* config = AssetsManager::Settings().RagdollConfig.Get();
    return config ? *config : defaults;
}

void SmartRagdoll::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<SmartRagdoll>(world, entity);
    Initialise();
    // Scale and joint anchors are recorded once as the baseline from which the Animate state
    // derives scaled anchors.
    startScale = GetTransform()->LocalScale();
    jointValues.clear();
    for (const auto& joint : Joints())
        if (engine::CharacterJoint* j = joint.Get()) jointValues.emplace_back(joint, j->ConnectedAnchor());
}

void SmartRagdoll::Initialise() {
    _ragdollHolder = engine::ObjRef<RagdollHolder>(GetComponentInChildren<RagdollHolder>());
    RagdollHolder* holder = _ragdollHolder.Get();
    if (!holder) {
        engine::Log::Error("Not Found RagdollHolder. Name = " + Name());
        _hasRagdoll = false;
        return;
    }
    holder->DisableRagdoll();
    _animator = engine::ObjRef<engine::Animator>(GetComponentInChildren<engine::Animator>());
    engine::Animator* animator = _animator.Get();

    engine::Transform* hips = nullptr;
    // A humanoid rig gets its hips from the animator, overwriting the field; a generic rig needs
    // the field to be assigned beforehand.
    switch (_type) {
        case RagdollType::Humonoid:
            hips = animator ? animator->HipsTransform() : nullptr;
            _hipsBoneTransform = engine::ObjRef<engine::Transform>(hips);
            break;
        case RagdollType::Generic:
            hips = _hipsBoneTransform.Get();
            if (!hips) engine::Log::Error("_hipsBoneTransform is null");
            break;
        default:
            throw std::out_of_range("SmartRagdoll: unknown ragdoll type " +
                                    std::to_string(static_cast<int>(_type)));
    }
    // Without hips there is nothing to lie on or to get up from.
    _hasRagdoll = hips != nullptr;
    if (!hips) return;

    _bones.clear();
    CollectBones(hips, _bones);
    _standUpBoneTransforms.assign(_bones.size(), BoneTransform{});
    _ragdollBoneTransforms.assign(_bones.size(), BoneTransform{});

    const std::string& standUp = Config().RagdollStandUpStateName;
    // Sampling a clip can move the character itself, so its position and rotation are saved here
    // and put back once the pose is stored.
    engine::Transform* self = GetTransform();
    const glm::vec3 position = self->Position();
    const glm::quat rotation = self->Rotation();
    _hasStandUpPose = animator && animator->FindState(standUp);
    if (_hasStandUpPose) {
        // Time 0 is the clip's first frame. The blend ends on that pose, so the clip can take over
        // without a jump.
        animator->SampleState(standUp, 0.0f);
        StorePose(_standUpBoneTransforms);
    } else {
        engine::Log::Error("SmartRagdoll on '" + Name() + "': the animator has no clip '" + standUp +
                           "'; the bones stay where they lie when it gets up");
    }
    self->SetPositionAndRotation(position, rotation);
}

const std::vector<engine::ObjRef<engine::CharacterJoint>>& SmartRagdoll::Joints() {
    if (!_jointsFound) {
        _jointsFound = true;
        for (engine::CharacterJoint* joint : GetComponentsInChildren<engine::CharacterJoint>(true))
            _joints.emplace_back(joint);
    }
    return _joints;
}

// Counts the character's age, which both triggers compare with AllowFirstRagdollTime; with the
// default of 1 second, a hit at 0.5 seconds does nothing.
void SmartRagdoll::Update() {
    _currentAllowFirstRagdollTime += engine::Time::DeltaTime();
}

// A call while the character already lies or is getting up is accepted as well: it returns to the
// Ragdoll state and restarts the full lying time.
void SmartRagdoll::TriggerRagdoll() {
    if (_currentAllowFirstRagdollTime < Config().AllowFirstRagdollTime) return;
    RagdollHolder* holder = _ragdollHolder.Get();
    if (!holder || !_hasRagdoll) return;
    holder->EnableRagdoll();
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    _currentState = SmartRagdollState::Ragdoll;
    _timeToWakeUp = Config().TimeToWakeUp;
}

void SmartRagdoll::TriggerRagdoll(glm::vec3 force, glm::vec3 hitPoint) {
    if (_currentAllowFirstRagdollTime < Config().AllowFirstRagdollTime) return;
    RagdollHolder* holder = _ragdollHolder.Get();
    if (!holder || !_hasRagdoll) return;
    holder->EnableRagdoll();
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    // The impulse follows EnableRagdoll because a kinematic body does not respond to forces. It
    // acts at the hit point, so an off-centre hit also spins the limb.
    if (engine::Rigidbody* body = holder->FindHitRigidbody(hitPoint))
        body->AddForceAtPosition(force, hitPoint, engine::ForceMode::Impulse);
    _currentState = SmartRagdollState::Ragdoll;
    _timeToWakeUp = Config().TimeToWakeUp;
}

engine::Rigidbody* SmartRagdoll::FindHitRigidbody(glm::vec3 hitPoint) {
    RagdollHolder* holder = _ragdollHolder.Get();
    return holder ? holder->FindHitRigidbody(hitPoint) : nullptr;
}

// A bone that no longer resolves keeps its earlier entry, so the indices still match the bone
// list.
void SmartRagdoll::StorePose(std::vector<BoneTransform>& into) const {
    into.resize(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i)
        if (const engine::Transform* bone = _bones[i].Get())
            into[i] = {bone->LocalPosition(), bone->LocalRotation()};
}

void SmartRagdoll::UpdateStates() {
    const RagdollConfig& config = Config();
    const float dt = engine::Time::DeltaTime();
    switch (_currentState) {
        case SmartRagdollState::Animate: {
            // Connected anchors do not follow the object's scale by themselves. Growing from scale
            // (1, 1, 1) to (2, 2, 2) gives a ratio of 2, and an anchor of (0, 0.5, 0) becomes (0,
            // 1, 0). The recorded anchor is multiplied each time, not the current one, so errors
            // do not build up.
            const float startLength = glm::length(startScale);
            const float ratio =
                startLength > 0.0f ? glm::length(GetTransform()->LocalScale()) / startLength : 1.0f;
            for (const auto& [joint, anchor] : jointValues)
                if (engine::CharacterJoint* j = joint.Get()) j->SetConnectedAnchor(anchor * ratio);
            break;
        }
        case SmartRagdollState::Ragdoll:
            // The countdown goes on while the exit is locked, so a body released after its time
            // has run out starts to get up in that same step.
            _timeToWakeUp -= dt;
            if (!_hasRagdoll) break;
            // Rotation goes first because the position step turns its offset by the character's
            // new rotation.
            AlignRotationToHips();
            AlignPositionToHips();
            if (_timeToWakeUp <= 0.0f && !_lockExitRagdoll) {
                // Stored after the alignment: moving the root and putting the hips back changes
                // the hips' local pose, and the blend works on local poses.
                StorePose(_ragdollBoneTransforms);
                // Without a stand-up clip the blend has nowhere else to go.
                if (!_hasStandUpPose) _standUpBoneTransforms = _ragdollBoneTransforms;
                _currentState = SmartRagdollState::ResettingBones;
                _elapsedResetBonesTime = 0.0f;
            }
            break;
        case SmartRagdollState::ResettingBones: {
            _elapsedResetBonesTime += dt;
            // With ResetBonesTime at 1 second, 0.25 seconds elapsed gives 0.25; a time of zero or
            // less finishes the blend in its first step.
            const float t =
                config.ResetBonesTime > 0.0f ? _elapsedResetBonesTime / config.ResetBonesTime : 1.0f;
            BlendBones(std::clamp(t, 0.0f, 1.0f));
            if (t >= 1.0f) {
                _currentState = SmartRagdollState::StandingUp;
                // Limbs become kinematic before the animator is switched on, so physics and
                // animation do not both move them.
                if (RagdollHolder* holder = _ragdollHolder.Get()) holder->DisableRagdoll();
                if (engine::Animator* animator = _animator.Get()) {
                    animator->SetEnabled(true);
                    if (_hasStandUpPose) animator->Play(config.RagdollStandUpStateName);
                }
            }
            break;
        }
        case SmartRagdollState::StandingUp: {
            const engine::Animator* animator = _animator.Get();
            // The animator leaving the stand-up state marks the end of getting up. With no
            // animator, or one without that state, the next step goes straight to Animate.
            if (!animator || animator->CurrentStateName() != config.RagdollStandUpStateName)
                _currentState = SmartRagdollState::Animate;
            break;
        }
        default:
            throw std::out_of_range("SmartRagdoll: unknown state " +
                                    std::to_string(static_cast<int>(_currentState)));
    }
}

void SmartRagdoll::AlignRotationToHips() {
    engine::Transform* hips = _hipsBoneTransform.Get();
    if (!hips) return;
    engine::Transform* self = GetTransform();
    // The hips sit below the character and are carried along when it turns, so their world pose is
    // saved here and restored at the end.
    const glm::vec3 hipsPosition = hips->Position();
    const glm::quat hipsRotation = hips->Rotation();
    // The heading comes from the hips' downward axis flattened onto the ground.
    glm::vec3 wanted = -hips->Up();
    wanted.y = 0.0f;
    // Hips straight up or down give no heading: the character keeps the one it has.
    if (glm::length(wanted) < 1e-5f) return;
    wanted = glm::normalize(wanted);
    self->SetRotation(self->Rotation() * engine::Quat::FromToRotation(self->Forward(), wanted));
    hips->SetPositionAndRotation(hipsPosition, hipsRotation);
}

void SmartRagdoll::AlignPositionToHips() {
    engine::Transform* hips = _hipsBoneTransform.Get();
    if (!hips) return;
    engine::Transform* self = GetTransform();
    const glm::vec3 hipsPosition = hips->Position();
    glm::vec3 position = hipsPosition;
    // Entry 0 is the hips' place in the stand-up pose. Subtracting its horizontal part puts the
    // root where the hips will match when standing: hips at (5, 0.3, 2) with an unrotated offset
    // of (0.2, 0.9, 0) give (4.8, 0.3, 2).
    if (!_standUpBoneTransforms.empty()) {
        glm::vec3 offset = self->Rotation() * _standUpBoneTransforms.front().Position;
        offset.y = 0.0f;
        position -= offset;
    }
    // The ray looks up to 1000 units down on the ground layers. A hit sets the root's height;
    // without one it stays at the height of the hips.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(position, glm::vec3(0.0f, -1.0f, 0.0f), hit, 1000.0f,
                                 Config().SmartRagdollLayer.value))
        position.y = hit.Point.y;
    self->SetPosition(position);
    // Moving the root dragged the hips along; this returns them to where physics had them.
    hips->SetPosition(hipsPosition);
}

void SmartRagdoll::BlendBones(float t) {
    // The shortest of the three lists sets the limit, so a pose of a different length cannot be
    // read past its end.
    const size_t count =
        std::min({_bones.size(), _ragdollBoneTransforms.size(), _standUpBoneTransforms.size()});
    for (size_t i = 0; i < count; ++i) {
        engine::Transform* bone = _bones[i].Get();
        if (!bone) continue;
        const BoneTransform& from = _ragdollBoneTransforms[i];
        const BoneTransform& to = _standUpBoneTransforms[i];
        bone->SetLocalPosition(glm::mix(from.Position, to.Position, t));
        bone->SetLocalRotation(BlendRotation(from.Rotation, to.Rotation, t));
    }
}

glm::quat BlendRotation(glm::quat from, glm::quat to, float t) {
    // q and -q are the same turn; blending across hemispheres would spin the long way round and
    // pass through a zero quaternion halfway.
    if (glm::dot(from, to) < 0.0f) to = -to;
    // A weighted sum scaled back to unit length. Halfway from no turn to 90 degrees about y, (w 1,
    // y 0) and (w 0.707, y 0.707) sum to (0.854, 0.354) with length 0.924, giving (0.924, 0.383),
    // a turn of 45 degrees. A sum too short to normalise yields the target instead.
    const glm::quat blended = from * (1.0f - t) + to * t;
    const float length = glm::length(blended);
    return length > 1e-6f ? blended / length : to;
}

// The holder found here is what DieWithRagdollSystem detaches at death; without one the error is
// logged now and that system skips the object.
void DieWithRagdoll::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<DieWithRagdoll>(world, entity);
    _ragdollHolder = engine::ObjRef<RagdollHolder>(GetComponentInChildren<RagdollHolder>());
    if (!_ragdollHolder.Get()) engine::Log::Error("Not Found RagdollHolder. Name = " + Name());
    _animator = engine::ObjRef<engine::Animator>(GetComponentInChildren<engine::Animator>());
}

}  // namespace game
