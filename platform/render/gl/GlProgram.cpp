#include "platform/render/gl/GlProgram.h"

#include <stdexcept>
#include <string>

namespace hop {

namespace {

// The info log of a shader or program that has failed.
template <class GetLog>
std::string InfoLog(GLuint id, GetLog getLog) {
  char log[1024] = {};
  getLog(id, sizeof log, nullptr, log);
  return log;
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

std::string ShaderSource(const std::string& defines, const char* body) {
  return "#version 300 es\n" + defines + body;
}

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
  // Each status asked for waits for the driver (in a browser, a round trip
  // to the GPU process): only the link's is asked, and the shaders' only
  // when it has failed, to name what did not compile.
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  std::string failure;
  if (!linked) {
    for (const GLuint shader : {vs, fs}) {
      GLint compiled = 0;
      glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
      if (!compiled && failure.empty())
        failure = "GL shader does not compile: " + InfoLog(shader, glGetShaderInfoLog);
    }
    if (failure.empty()) failure = "GL program does not link: " + InfoLog(program, glGetProgramInfoLog);
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!linked) {
    glDeleteProgram(program);
    throw std::runtime_error(failure);
  }
  return program;
}

}  // namespace hop
