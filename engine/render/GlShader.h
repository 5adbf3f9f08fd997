#pragma once
/// Shader compiling and program linking shared by the GL passes; a failure is a programming error
/// (the sources are the engine's own) and throws with the owner's name.
#include <epoxy/gl.h>

namespace engine {

/// Compiles one shader from its source parts, joined in order.
GLuint CompileGlShader(GLenum type, const char* const* parts, GLsizei count, const char* owner);
/// Links a program from the two shaders, which it deletes; `failure` is the whole error text.
GLuint LinkGlProgram(GLuint vertexShader, GLuint fragmentShader, const char* failure);

}  // namespace engine
