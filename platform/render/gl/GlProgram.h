// Compiling and linking GL ES 3 / WebGL 2 shader programs.
#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace hop {

// A shader's source: the GL ES 3 version line, then `defines` (lines such as
// "#define MODE 1\n"), then `body` (a file of platform/render/gl/shaders).
std::string ShaderSource(const std::string& defines, const char* body);

// Links a program from vertex and fragment shader sources; throws
// std::runtime_error with the driver's log when either fails.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace hop
