#pragma once
/// Billboard particles: emitted from the object's position in a cone around its forward, moving in
/// world space, fading over their life. Play, Stop (emission ends, live particles finish) and
/// IsPlaying as game code expects; simulated in scaled time in the update phase.
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <random>
#include <vector>

namespace engine {

class ParticleSystem : public Renderer {
public:
    ParticleSystem() {
        _materialSettings.Unlit = true;
        _materialSettings.CastShadows = false;
    }

    struct Particle {
        glm::vec3 Position{0.0f};
        glm::vec3 Velocity{0.0f};
        float Age = 0.0f;
        float Lifetime = 1.0f;
        float Size = 0.1f;
    };

    float Duration = 5.0f;
    bool Looping = true;
    bool PlayOnAwake = true;
    float StartLifetime = 1.0f;
    float StartSpeed = 2.0f;
    float StartSize = 0.2f;
    engine::Color StartColor;
    float EmissionRate = 10.0f;  ///< particles per second
    int Burst = 0;               ///< particles emitted at once when playing starts
    int MaxParticles = 200;
    float ConeAngle = 25.0f;  ///< degrees around the object's forward
    float GravityModifier = 0.0f;

    template <class V>
    void Visit(V& v) {
        VisitBase<Renderer>(v, *this);
        v("Duration", Duration);
        v("Looping", Looping);
        v("PlayOnAwake", PlayOnAwake);
        v("StartLifetime", StartLifetime);
        v("StartSpeed", StartSpeed);
        v("StartSize", StartSize);
        v("StartColor", StartColor);
        v("EmissionRate", EmissionRate);
        v("Burst", Burst);
        v("MaxParticles", MaxParticles);
        v("ConeAngle", ConeAngle);
        v("GravityModifier", GravityModifier);
    }

    /// Starts (or restarts) emission; with `withChildren` the systems below start too.
    void Play(bool withChildren = true);
    /// Ends emission; live particles play out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Emitting, or with particles still alive.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    void Clear() { _particles.clear(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    /// Advances the simulation by `dt` seconds (Update calls it with the scaled frame time).
    void Simulate(float dt);

    void Start() override;
    void Update() override;

private:
    void Emit(int count);

    std::vector<Particle> _particles;
    std::minstd_rand _random{12345u};
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    bool _emitting = false;
    bool _playedOnce = false;
};

}  // namespace engine
