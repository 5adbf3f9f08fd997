#include "engine/render/GlShadowMap.h"

#include "engine/core/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Only the depth is wanted: the vertex shader places the instance, the pixel shader is empty.
const char* kCasterVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
uniform mat4 uViewProjection;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProjection * vec4(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p), 1.0);
}
)";

const char* kCasterFragmentShader = R"(#version 330 core
void main() {}
)";

// Slope-scaled and constant depth bias of the casters: a lit surface, drawn a little in front of
// itself, does not shade itself in stripes ("acne") where it slopes away from the light.
constexpr float kSlopeBias = 1.5f;
constexpr float kConstantBias = 4.0f;

GLuint CompileCaster(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("GlShadowMap: shader does not compile: ") + log);
    }
    return shader;
}

}  // namespace

GlShadowMap::GlShadowMap() {
    const GLuint vs = CompileCaster(GL_VERTEX_SHADER, kCasterVertexShader);
    const GLuint fs = CompileCaster(GL_FRAGMENT_SHADER, kCasterFragmentShader);
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) throw std::runtime_error("GlShadowMap: the caster program does not link");
    _uViewProjection = glGetUniformLocation(_program, "uViewProjection");
}

GlShadowMap::~GlShadowMap() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_texture) glDeleteTextures(1, &_texture);
    glDeleteProgram(_program);
}

void GlShadowMap::Allocate(int resolution) {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_texture) glDeleteTextures(1, &_texture);
    _resolution = resolution;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth texture weighs the four nearest comparisons.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Outside the map nothing is in the way.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GlShadowMap: a {}x{} shadow map is incomplete", resolution, resolution);
}

void GlShadowMap::Begin(int resolution, const glm::mat4& lightViewProjection) {
    if (resolution != _resolution || !_fbo) Allocate(resolution);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, resolution, resolution);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The faces towards the light, as the camera sees them: single-sided surfaces cast too.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kSlopeBias, kConstantBias);
    glUseProgram(_program);
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
}

void GlShadowMap::End() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine
