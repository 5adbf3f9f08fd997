/*
 * Turns joystick events into a stored direction and, on each Update, that direction into a
 * position for the aim dummy. Both sticks write the same _joystickDirection, so the latest event
 * of either one wins. While a direction is stored the targets are searched anew each time, so the
 * dummy can follow a moving target; without one it stays put. The listeners live from OnEnable to
 * OnDisable.
 */
#include "game/combat/kitweapons/AimController.h"

#include "engine/core/Log.h"
#include "engine/kit/AimTarget.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kAimDistance = 10.0f;

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
template <class Vec>
float AngleBetween(const Vec& a, const Vec& b) {
    const double lengths = double(glm::length(a)) * double(glm::length(b));
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would give NaN.
    const double cosine = std::clamp(double(glm::dot(a, b)) / lengths, -1.0, 1.0);
    return float(std::acos(cosine) * 180.0 / glm::pi<double>());
}
}  // namespace

void AimController::OnJoystickPressed(bool) { _joystickDirection.reset(); }

void AimController::OnJoysticAxisChanged(glm::vec2 axis) {
    // A squared length of 1e-10 is a tilt of 0.00001. Tilts between that and 0.01 are stored, and
    // Update then aims along the character's forward instead.
    if (glm::dot(axis, axis) < 1e-10f)
        _joystickDirection.reset();
    else
        _joystickDirection = axis;
}

void AimController::Subscribe(Subscription& subscription, engine::Joystick* stick) {
    subscription.Stick = stick;
    if (!stick) return;
    // The callbacks hold `this`, so the tokens are kept for Unsubscribe to remove them when the
    // controller is disabled.
    subscription.Pressed = stick->OnPressed.Add([this](bool pressed) { OnJoystickPressed(pressed); });
    subscription.Axis = stick->OnAxisChanged.Add([this](glm::vec2 axis) { OnJoysticAxisChanged(axis); });
}

void AimController::Unsubscribe(Subscription& subscription) {
    if (engine::Joystick* stick = subscription.Stick.Get()) {
        stick->OnPressed.Remove(subscription.Pressed);
        stick->OnAxisChanged.Remove(subscription.Axis);
    }
    subscription = Subscription{};
}

void AimController::OnEnable() {
    if (!_joystick) ReportMissing("joystick");
    if (!_additiveJoystick) ReportMissing("additive joystick");
    Subscribe(_main, _joystick.Get());
    Subscribe(_additive, _additiveJoystick.Get());
}

void AimController::OnDisable() {
    Unsubscribe(_main);
    Unsubscribe(_additive);
}

void AimController::ReportMissing(const char* part) {
    if (_reportedMissing) return;
    _reportedMissing = true;
    engine::Log::Warning("AimController on '{}': no {}; it aims with what it has", Name(), part);
}

engine::AimTarget* AimController::FindTarget(glm::vec3 origin, glm::vec3 aim) const {
    engine::AimTarget* best = nullptr;
    float bestHorizontal = 0.0f;
    for (engine::AimTarget* target : engine::AimTarget::All()) {
        const glm::vec3 toCenter = target->AimCenter() - origin;
        const float distance = glm::length(toCenter);
        if (distance > _maxRange) continue;
        // A target exactly at the origin gets a zero direction, hence angle 0 in both tests, and
        // passes the default limits.
        const glm::vec3 t = distance > 0.0f ? toCenter / distance : glm::vec3(0.0f);
        const float horizontal = AngleBetween(glm::vec2(aim.x, aim.z), glm::vec2(t.x, t.z));
        // This is the whole angle in space, so a sideways offset counts here too. For aim (0, 0,
        // 1) a target straight above has horizontal angle 0 but 90 here, and the default limit of
        // 10 rejects it.
        const float vertical = AngleBetween(aim, t);
        if (horizontal > _horizontalMaxAngle || vertical > _verticalMaxAngle) continue;
        if (!best || horizontal < bestHorizontal) {
            best = target;
            bestHorizontal = horizontal;
        }
    }
    return best;
}

void AimController::Update() {
    if (!_joystickDirection) return;
    const engine::Aimer* aimer = _aimer.Get();
    engine::Transform* dummy = _aimDummy.Get();
    if (!aimer || !dummy) {
        ReportMissing(!aimer ? "aimer" : "aim dummy");
        return;
    }
    const glm::vec3 origin = aimer->AimOrigin()->Position();
    const glm::vec2 d = *_joystickDirection;
    glm::vec3 candidate;
    if (glm::length(d) > 0.01f) {
        // The tilt scales the distance: (0.6, 0.8) puts the candidate 10 units away at offset (6,
        // 0, 8), and half that tilt puts it at 5.
        candidate = origin + glm::vec3(d.x * kAimDistance, 0.0f, d.y * kAimDistance);
    } else {
        const engine::Transform* character = _character.Get();
        if (!character) ReportMissing("character");
        const glm::vec3 forward = character ? character->Forward() : aimer->AimOrigin()->Forward();
        candidate = origin + forward * kAimDistance;
    }
    const glm::vec3 toCandidate = candidate - origin;
    const float length = glm::length(toCandidate);
    const glm::vec3 aim = length > 0.0f ? toCandidate / length : glm::vec3(0.0f);
    const engine::AimTarget* target = FindTarget(origin, aim);
    dummy->SetPosition(target ? target->AimCenter() : candidate);
}

}  // namespace game
