// The 3D view drawn at a fraction of the window's size: a framebuffer of that size to draw it
// into, and the one pass that stretches it over the window before the UI goes on top at the
// window's own size. Internal to the renderer.
#pragma once

#include "platform/render/gl.h"

namespace iron {

class ViewScaler {
 public:
  ViewScaler();
  ~ViewScaler();
  ViewScaler(const ViewScaler&) = delete;
  ViewScaler& operator=(const ViewScaler&) = delete;

  /// The framebuffer to draw a view of `width` × `height` pixels into (made or resized as needed).
  GLuint target(int width, int height);
  /// Stretches the view last drawn into target() over the current framebuffer of `width` ×
  /// `height` pixels, every pixel of it; returns the draw calls made.
  int stretch(int width, int height);
  /// Lets the framebuffer go (the view is drawn at full size again).
  void release();

 private:
  GLuint program_ = 0, vao_ = 0;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace iron
