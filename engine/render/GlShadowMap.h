#pragma once
/// The sun's shadow map for the OpenGL back end: a depth texture drawn from the light, which the
/// lit shaders read with hardware depth comparison (filtered, so each read weighs 2x2 texels).
/// Used only by GlRenderBackend, with its context current.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace engine {

class GlShadowMap {
public:
    GlShadowMap();
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// Binds the map (made or remade at `resolution` texels) as the target, cleared, with the
    /// caster program and depth bias on. Instanced meshes drawn until End fill it.
    void Begin(int resolution, const glm::mat4& lightViewProjection);
    void End();
    GLuint Texture() const { return _texture; }

private:
    void Allocate(int resolution);

    GLuint _program = 0;
    GLint _uViewProjection = -1;
    GLuint _fbo = 0;
    GLuint _texture = 0;
    int _resolution = 0;
};

}  // namespace engine
