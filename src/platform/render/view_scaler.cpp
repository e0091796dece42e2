#include "platform/render/view_scaler.h"

namespace iron {

namespace {

// One triangle over the whole window, its corners made from the vertex index: no buffers.
const char* kVertex = R"(
out vec2 v_uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  v_uv = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// A plain filtered fetch and nothing else, with no depth test or blending: the software
// rasteriser draws such a copy on its fast path, at a fraction of what a shaded pixel costs.
const char* kFragment = R"(
in vec2 v_uv;
uniform sampler2D u_view;
out vec4 o_colour;
void main() { o_colour = texture(u_view, v_uv); }
)";

}  // namespace

ViewScaler::ViewScaler() {
  program_ = gl::program(kVertex, kFragment);
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "u_view"), 0);
  glGenVertexArrays(1, &vao_);
}

ViewScaler::~ViewScaler() {
  release();
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void ViewScaler::release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

GLuint ViewScaler::target(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) return framebuffer_;
  release();
  width_ = width;
  height_ = height;
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return framebuffer_;
}

int ViewScaler::stretch(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  return 1;
}

}  // namespace iron
