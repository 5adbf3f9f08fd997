/*
 * Simulates particles on the CPU: Update passes the frame time to Simulate, which ages and moves
 * the live ones, drops the expired and then adds new ones through Emit. Play and Stop switch
 * emission on and off, while Simulate keeps moving live particles either way. Emit is the one
 * place that adds particles, and it stops at MaxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Play(false);
    }
    _emitting = true;
    _time = 0.0f;
    _emitCarry = 0.0f;
    _playedOnce = true;
    Emit(Burst);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (withChildren) {
        for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Stop(false, clear);
    }
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Start() {
    // A system played before its start keeps that state.
    if (PlayOnAwake && !_playedOnce) Play(false);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Emit(int count) {
    const Transform* t = GetTransform();
    const glm::vec3 origin = t->Position();
    const glm::quat rotation = t->Rotation();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float maxAngle = glm::radians(std::clamp(ConeAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < MaxParticles; ++i) {
        // Uniform over the spherical cap around forward.
        const float cosAngle = 1.0f - unit(_random) * (1.0f - std::cos(maxAngle));
        // The max keeps rounding from handing the root a tiny negative number when cosAngle is
        // near 1 or -1.
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float spin = unit(_random) * glm::two_pi<float>();
        const glm::vec3 local{sinAngle * std::cos(spin), sinAngle * std::sin(spin), cosAngle};
        Particle p;
        p.Position = origin;
        p.Velocity = rotation * local * StartSpeed;
        // The floor keeps the division of age by lifetime, done when the quads are built, away
        // from zero.
        p.Lifetime = std::max(StartLifetime, 1e-3f);
        p.Size = StartSize;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const glm::vec3 gravity{0.0f, -9.81f * GravityModifier, 0.0f};
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity += gravity * dt;
        p.Position += p.Velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
    if (!_emitting) return;
    _time += dt;
    _emitCarry += std::max(EmissionRate, 0.0f) * dt;
    // Whole particles are emitted and the fraction waits: at 10 per second and a dt of 0.016 the
    // carry grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
    const int count = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(count);
    Emit(count);
    // Checked after emitting, so the step that reaches Duration still emits its share.
    if (!Looping && _time >= Duration) _emitting = false;
}

}  // namespace engine
