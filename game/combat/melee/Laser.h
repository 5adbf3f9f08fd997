#pragma once
/// The beam view a laser attack drives: a line from its own object to EndPoint, the particle
/// effects under it and a hit effect placed where the beam ends. The driver aims it and says what
/// to show; the beam itself finds nothing.
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace game {

class Laser : public engine::Component {
public:
    /// The material properties whose texture scales follow the beam's length.
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kNoiseTexture = "_Noise";

    /// The hit-effect object.
    engine::ObjRef<engine::Transform> _hitEffect;
    float _mainTextureLength = 1.0f;
    float _noiseTextureLength = 1.0f;
    /// How far off the surface the hit effect sits.
    float _hitOffset = 0.1f;
    glm::vec4 _length{1.0f, 1.0f, 1.0f, 1.0f};
    /// The beam object's own when not set.
    engine::ObjRef<engine::LineRenderer> _lineRenderer;
    /// Where the beam ends; set by its driver.
    glm::vec3 EndPoint{0.0f};

    /// The beam's origin.
    engine::Transform* Transform() const { return GetTransform(); }
    /// Switches the line; switched on, it runs from the origin to EndPoint and its textures scale
    /// with its length. Without a line renderer: one error line, and nothing is drawn.
    void UpdateLaser(bool enable);
    /// Puts the hit effect just off the surface at `endPoint`, looking along `normal`.
    void UpdateHitEffect(glm::vec3 endPoint, glm::vec3 normal);
    /// Plays or stops the hit effect's particles, each only when it differs.
    void SetActiveHitEffect(bool active);
    /// Plays or stops the beam's particles, each only when it differs.
    void SetActiveAllEffects(bool active);
    bool IsLaserOn() const;

    template <class V>
    void Visit(V& v) {
        v("_hitEffect", _hitEffect);
        v("_mainTextureLength", _mainTextureLength);
        v("_noiseTextureLength", _noiseTextureLength);
        v("_hitOffset", _hitOffset);
        v("_length", _length);
        v("_lineRenderer", _lineRenderer);
    }

private:
    engine::LineRenderer* Line();
    static void SetPlaying(const std::vector<engine::ObjRef<engine::ParticleSystem>>& systems, bool active);

    bool _wasNoLineLogged = false;
    bool _effectsFound = false;
    std::vector<engine::ObjRef<engine::ParticleSystem>> _effects;
    bool _hitFound = false;
    std::vector<engine::ObjRef<engine::ParticleSystem>> _hit;
};

}  // namespace game
