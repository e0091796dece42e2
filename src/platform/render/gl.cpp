/*
 * Builds shader programs from source text. Each stage is compiled with the shared header in front,
 * then both are linked, and every compile or link result goes through one check that either
 * returns the id or deletes the object and throws. Callers therefore never receive a failed
 * program.
 */
#include "platform/render/gl.h"

#include <stdexcept>

namespace iron::gl {

namespace {
// The query, log and delete calls that differ between a shader and a program.
struct Checked {
  void (*get)(GLuint, GLenum, GLint*);
  void (*log)(GLuint, GLsizei, GLsizei*, GLchar*);
  void (*destroy)(GLuint);
  GLenum status;
  const char* failure;
};
const Checked kShader{glGetShaderiv, glGetShaderInfoLog, glDeleteShader, GL_COMPILE_STATUS, "shader does not compile: "};
const Checked kProgram{glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, GL_LINK_STATUS,
                       "shader program does not link: "};

// Deletes a failed shader or program and throws with the driver's log.
GLuint checked(GLuint id, const Checked& c) {
  GLint ok = 0;
  c.get(id, c.status, &ok);
  if (ok) return id;
  // Zero-filled, so the message is still a valid string if the driver writes nothing; a longer log
  // is cut to 2047 characters.
  char log[2048] = {};
  c.log(id, sizeof log, nullptr, log);
  // Only after the log is read, since the log goes with the object.
  c.destroy(id);
  throw std::runtime_error(std::string(c.failure) + log);
}

GLuint compile(GLenum type, const std::string& source) {
  const std::string full = kShaderHeader + source;
  const char* text = full.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return checked(s, kShader);
}
}  // namespace

GLuint program(const std::string& vertex, const std::string& fragment) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    // The failed fragment shader is already deleted by the check; the vertex shader would leak
    // without this.
    glDeleteShader(vs);
    throw;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; they go when the program does, also when
  // linking fails.
  glDeleteShader(vs);
  glDeleteShader(fs);
  return checked(p, kProgram);
}

}  // namespace iron::gl
