// Compiling and linking GL ES 3 / WebGL 2 shader programs.
#pragma once
#include <GLES3/gl3.h>

namespace hop {

// Links a program from vertex and fragment shader sources; throws
// std::runtime_error with the driver's log when either fails.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace hop
