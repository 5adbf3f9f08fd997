#pragma once
/// The scene's light: one directional light (its object's forward is the light's direction) with
/// lambert shading, and a scene's environment (ambient light and linear fog).
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Light : public Component {
public:
    engine::Color Color;
    float Intensity = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("Color", Color);
        v("Intensity", Intensity);
    }

    /// The first enabled light on an active object, or null (then only ambient light shines).
    static Light* Main();
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

class RenderEnvironment : public Component {
public:
    engine::Color AmbientColor{0.35f, 0.37f, 0.42f, 1.0f};
    bool Fog = false;
    engine::Color FogColor{0.6f, 0.65f, 0.7f, 1.0f};
    float FogStart = 30.0f;
    float FogEnd = 200.0f;

    template <class V>
    void Visit(V& v) {
        v("AmbientColor", AmbientColor);
        v("Fog", Fog);
        v("FogColor", FogColor);
        v("FogStart", FogStart);
        v("FogEnd", FogEnd);
    }

    /// The first enabled environment on an active object, or null (defaults apply).
    static RenderEnvironment* Current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
