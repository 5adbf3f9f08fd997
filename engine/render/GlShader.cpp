/*
 * Turns GLSL source into a linked program in two steps: each stage is compiled on its own, then
 * the pair is handed to the linker, which uses up both shader names. Both steps need a current GL
 * context and throw when GL reports failure.
 */
#include "engine/render/GlShader.h"

#include <stdexcept>
#include <string>

namespace engine {

GLuint CompileGlShader(GLenum type, const char* const* parts, GLsizei count, const char* owner) {
    const GLuint shader = glCreateShader(type);
    // Null lengths mean that every part must end in a zero byte.
    glShaderSource(shader, count, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string(owner) + ": shader does not compile: " + log);
    }
    return shader;
}

GLuint LinkGlProgram(GLuint vertexShader, GLuint fragmentShader, const char* failure) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it once no program holds it.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) throw std::runtime_error(failure);
    return program;
}

}  // namespace engine
