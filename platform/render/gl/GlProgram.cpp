#include "platform/render/gl/GlProgram.h"

#include <stdexcept>
#include <string>

namespace hop {

namespace {

// Throws with the info log when a shader or program has failed its `status`.
template <class GetValue, class GetLog, class Delete>
void Require(GLuint id, GLenum status, GetValue getValue, GetLog getLog, Delete remove, const char* what) {
  GLint ok = 0;
  getValue(id, status, &ok);
  if (ok) return;
  char log[1024] = {};
  getLog(id, sizeof log, nullptr, log);
  remove(id);
  throw std::runtime_error(std::string(what) + log);
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  Require(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
          "GL shader does not compile: ");
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  Require(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
          "GL program does not link: ");
  return program;
}

}  // namespace hop
