/*
 * Drives the legs and the tentacle by moving their world-space tip points, to which the limbs are
 * then bent. Awake places the tips and prepares the tubes; after that Update starts steps, bends
 * the legs and sets the body's height, while routines move the tips over several frames. Two flags
 * decide who is in charge: isPlace, true from pickup until put down, hands the legs to the curl
 * and wriggle routines, and isAttack hands the tentacle to the attack routine. Step and curl
 * handles are kept per foot, so that picking up or placing can stop them.
 */
#include "game/characters/spider/Spider.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/utils/Helper.h"
#include "game/world/placing/ObjectPlacerComponent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr float kStartFootDistance = 2.0f;
constexpr float kBodyAboveFeet = 1.0f;
constexpr float kStepLift = 0.5f;
constexpr float kSpotSpread = 0.75f;

// Positive angles turn to the right, as every rotation of the engine does.
glm::vec3 TurnedForward(size_t index, size_t count) {
    // Foot 1 of 4 gets 90 degrees, right of forward; count must be above 0.
    const float degrees = static_cast<float>(index) * 360.0f / static_cast<float>(count);
    return engine::Quat::AngleAxis(degrees, engine::Vec3::Up()) * engine::Vec3::Forward();
}

// The sine is 0 at both ends, so the lift of 0.5 half way does not shift the landing point.
glm::vec3 Lifted(glm::vec3 from, glm::vec3 to, float f) {
    return engine::Vec3::Lerp(from, to, f) +
           engine::Vec3::Up() * kStepLift * std::sin(std::numbers::pi_v<float> * f);
}

}  // namespace

const std::vector<engine::ObjRef<Foot>>& Spider::Foots() {
    if (_foots.empty())
        for (Foot* foot : GetComponentsInChildren<Foot>()) _foots.emplace_back(foot);
    if (_footRoutines.size() != _foots.size()) _footRoutines.resize(_foots.size());
    return _foots;
}

AttackTentacle* Spider::AttackTentacle() {
    if (!_attackTentacle && !_lookedForTentacle) {
        _attackTentacle =
            engine::ObjRef<::game::AttackTentacle>(GetComponentInChildren<::game::AttackTentacle>());
        _lookedForTentacle = true;
    }
    return _attackTentacle.Get();
}

glm::vec3 Spider::AttackTentacleStartPos() const {
    return GetTransform()->Position() + engine::Vec3::Up();
}

engine::Transform* Spider::OwnRoot() const {
    if (const UnitObject* unit = Helper::GetComponentInParentRecursive<UnitObject>(GetGameObject()))
        return unit->GetTransform();
    return GetTransform()->Root();
}

glm::vec3 Spider::CurledPoint(size_t index, size_t count) {
    return TurnedForward(index, count) * kStartFootDistance;
}

void Spider::Awake() {
    const auto& foots = Foots();
    const glm::vec3 position = GetTransform()->Position();
    engine::Transform* ownRoot = OwnRoot();
    for (size_t i = 0; i < foots.size(); ++i)
        if (Foot* foot = foots[i].Get()) {
            foot->LastBonePos = position + TurnedForward(i, foots.size()) * kStartFootDistance;
            foot->SetIgnoredRoot(ownRoot);
            foot->Prepare();
        }
    SetTip(AttackTentacleStartPos());
    if (::game::AttackTentacle* tentacle = AttackTentacle()) tentacle->Prepare();
    // A unit's parts wake only once the unit is built: a copy that the placing tool took from the
    // catalogue is already held by then, and its lift went by before the spider was awake.
    const auto* placer = Helper::GetComponentInParentRecursive<ObjectPlacerComponent>(GetGameObject());
    if (placer && placer->_isPickUp) OnPickup();
}

void Spider::Update() {
    const auto& foots = Foots();
    const glm::vec3 position = GetTransform()->Position();
    float heights = 0.0f;
    int counted = 0;
    for (size_t i = 0; i < foots.size(); ++i) {
        Foot* foot = foots[i].Get();
        if (!foot) continue;
        if (foot->InGround) {
            // With the default limits a foot 2.9 out and 1 below the body is about 3.07 away and
            // steps. Step clears InGround until it lands, so a foot in the air is not sent off
            // again.
            const float distance = glm::distance(position, foot->LastBonePos);
            if (distance > footMaxDist || distance < footMinDist)
                _footRoutines[i] = StartRoutine(Step(foots[i]));
        }
        if (!isPlace) foot->OnUpdate();
        heights += foot->LastBonePos.y;
        ++counted;
    }
    if (!isPlace && counted > 0) {
        glm::vec3 body = GetTransform()->Position();
        // Feet in mid-step count too: heights 0, 0, 1 and 1 put the body at 1.5.
        body.y = heights / static_cast<float>(counted) + kBodyAboveFeet;
        GetTransform()->SetPosition(body);
    }
    if (!isAttack) SetTip(AttackTentacleStartPos());
}

engine::Routine Spider::Step(engine::ObjRef<Foot> foot) {
    // The foot can be destroyed while the step waits, so the reference is looked up again on each
    // tick and on landing.
    Foot* stepping = foot.Get();
    if (!stepping) co_return;
    stepping->InGround = false;
    const glm::vec3 from = stepping->LastBonePos;
    const glm::vec3 to = stepping->GetGroundPosition(NewFootPosition());
    // A speed of 0 or less is bad content: the foot lands at once rather than never.
    const float duration = footSpeed > 0.0f ? glm::distance(from, to) / footSpeed : 0.0f;
    const auto place = [foot](glm::vec3 at) {
        if (Foot* f = foot.Get()) f->LastBonePos = at;
    };
    if (bSock) {
        // Goes by way of the body's position in two lifted halves; the position is read anew on
        // each tick, so the path follows a moving body.
        co_await engine::StartRoutine(Helper::Crt(duration / 2.0f, [this, place, from](float f) {
            place(Lifted(from, GetTransform()->Position(), f));
        }));
        co_await engine::StartRoutine(Helper::Crt(duration / 2.0f, [this, place, to](float f) {
            place(Lifted(GetTransform()->Position(), to, f));
        }));
    } else {
        co_await engine::StartRoutine(
            Helper::Crt(duration, [place, from, to](float f) { place(Lifted(from, to, f)); }));
    }
    if (Foot* landed = foot.Get()) landed->InGround = true;
}

glm::vec3 Spider::NewFootPosition() {
    const glm::vec3 position = GetTransform()->Position();
    std::array<glm::vec3, kFootSpotCandidates> candidates;
    for (glm::vec3& candidate : candidates) {
        const glm::vec2 onDisc = engine::Random::InsideUnitCircle();
        // Normalising drops the drawn point's own distance; the range then sets it, up to 2.25 for
        // the default footMaxDist of 3.
        const glm::vec3 direction = engine::Vec3::Normalized(Helper::ToVector3(onDisc));
        candidate = position + direction * engine::Random::Range(0.0f, kSpotSpread) * footMaxDist;
    }
    return candidates[MostSpreadIndex(candidates)];
}

size_t Spider::MostSpreadIndex(std::span<const glm::vec3> points) {
    size_t best = 0;
    float bestSum = -1.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        float sum = 0.0f;
        for (const glm::vec3& other : points) sum += glm::distance(points[i], other);
        // Points at 0, 1 and 4 on a line have sums of 5, 4 and 7, so the last wins: outlying
        // points are favoured.
        if (sum > bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    return best;
}

void Spider::StopFootRoutines() {
    for (engine::RoutineHandle& routine : _footRoutines) routine.Stop();
}

void Spider::OnPickup() {
    const auto& foots = Foots();
    // A step left running would go on moving LastBonePos and mark the foot as planted when it
    // landed.
    StopFootRoutines();
    for (size_t i = 0; i < foots.size(); ++i)
        if (foots[i]) _footRoutines[i] = StartRoutine(Curl(foots[i], CurledPoint(i, foots.size())));
    isPlace = true;
}

engine::Routine Spider::Curl(engine::ObjRef<Foot> foot, glm::vec3 curled) {
    Foot* curling = foot.Get();
    if (!curling) co_return;
    curling->InGround = false;
    // Spider-local, so the leg curls along with a body that is being carried.
    const glm::vec3 from = GetTransform()->InverseTransformPoint(curling->LastBonePos);
    co_await engine::StartRoutine(Helper::Crt(kCurlTime, [this, foot, from, curled](float f) {
        if (Foot* moving = foot.Get()) {
            moving->LastBonePos = GetTransform()->TransformPoint(engine::Vec3::Lerp(from, curled, f));
            // InGround is already false, so this bends the leg to the curling tip without a ground
            // probe pulling it down.
            moving->OnUpdate();
        }
    }));
    if (Foot* curledFoot = foot.Get()) curledFoot->StartFreeMove();
}

void Spider::OnPlace() {
    const auto& foots = Foots();
    // Comes before the feet are planted, since a curl left to finish would start the wriggle
    // again.
    StopFootRoutines();
    for (const engine::ObjRef<Foot>& ref : foots)
        if (Foot* foot = ref.Get()) {
            foot->LastBonePos = NewFootPosition();
            foot->InGround = true;
            // The wriggle runs on the foot itself, where StopFootRoutines does not reach it.
            foot->StopFreeMove();
        }
    isPlace = false;
}

void Spider::SetTip(glm::vec3 tip) {
    _tip = tip;
    if (::game::AttackTentacle* tentacle = AttackTentacle()) tentacle->LastBonePos = tip;
}

void Spider::Attack(engine::Transform* target, std::function<void()> onDamage, std::function<void()> onEnd) {
    StartRoutine(
        AttackRoutine(engine::ObjRef<engine::Transform>(target), std::move(onDamage), std::move(onEnd)));
}

engine::Routine Spider::AttackRoutine(engine::ObjRef<engine::Transform> target,
                                      std::function<void()> onDamage, std::function<void()> onEnd) {
    isAttack = true;
    // Without a target the tip stays at rest, yet both callbacks are still called.
    glm::vec3 seen = target ? target->Position() : AttackTentacleStartPos();
    // The position lives in this routine, which waits for the inner ones, so the lambdas may hold
    // it by reference.
    co_await engine::StartRoutine(Helper::Crt(kReachTime, [this, target, &seen](float f) {
        if (const engine::Transform* now = target.Get()) seen = now->Position();
        SetTip(engine::Vec3::Lerp(AttackTentacleStartPos(), seen, f));
    }));
    if (onDamage) onDamage();
    co_await engine::StartRoutine(Helper::Crt(kReturnTime, [this, &seen](float f) {
        SetTip(engine::Vec3::Lerp(seen, AttackTentacleStartPos(), f));
    }));
    if (onEnd) onEnd();
    // Cleared last, so IsAttack is still true inside onEnd and Update leaves the tip alone until
    // here.
    isAttack = false;
}

}  // namespace game
