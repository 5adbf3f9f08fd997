#pragma once
/// A self-updating beam view: each frame while its object is active it casts along its forward
/// direction, draws its line to what it hits (or to `maxDist`), places its hit effect just off the
/// surface, and remembers the object of the body it hits as its Target. It forgets that target
/// when its object is deactivated, so a beam turned on again starts with none.
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"

#include <glm/vec4.hpp>

#include <vector>

namespace game {

class SimpleLaser : public engine::Component {
public:
    float maxDist = 50.0f;
    engine::ObjRef<engine::LineRenderer> lineRenderer;
    engine::ObjRef<engine::GameObject> hitEffect;
    float mainTextureLength = 1.0f;
    float noiseTextureLength = 1.0f;
    float hitOffset = 0.1f;
    glm::vec4 Length{1.0f, 1.0f, 1.0f, 1.0f};

    /// What the beam hits while its object is active; none otherwise.
    engine::GameObject* Target() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("maxDist", maxDist);
        v("lineRenderer", lineRenderer);
        v("hitEffect", hitEffect);
        v("mainTextureLength", mainTextureLength);
        v("noiseTextureLength", noiseTextureLength);
        v("hitOffset", hitOffset);
        v("Length", Length);
    }

private:
    std::vector<engine::ObjRef<engine::ParticleSystem>> _effects;  // all under the beam
    std::vector<engine::ObjRef<engine::ParticleSystem>> _hit;      // all under the hit effect
    engine::ObjRef<engine::GameObject> _target;
};

}  // namespace game
