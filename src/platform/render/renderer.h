// Draws a scene as the player sees it: the shapes through the active camera, lit by the scene's
// sun with its shadows, in its sky and fog, and the UI on top. Needs a current OpenGL 3.3 context
// (a Window); nothing of the graphics library shows through this header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/font_lookup.h"
#include "platform/render/graphics_quality.h"

namespace iron {

class Scene;
class UiInput;

struct RendererOptions {
  std::filesystem::path font = find_font_file("DejaVu Sans");
};

class Renderer {
 public:
  /// Throws std::runtime_error when the context lacks what the shaders need. A missing font
  /// only leaves texts undrawn (see font_problem()).
  explicit Renderer(const RendererOptions& options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// What the following frames spend (High until set).
  void set_quality(const GraphicsQuality& quality);
  const GraphicsQuality& quality() const;
  /// Draws one frame into the window's framebuffer of `width` × `height` pixels; `input` tells
  /// which controls are held down. Below a render scale of 1 the 3D view is drawn smaller and
  /// stretched over the window; the UI always comes out at the window's size.
  void draw(const Scene& scene, const UiInput& input, int width, int height);
  /// Draw calls of the last frame.
  int draw_calls() const;
  /// Shapes of the last frame that were in the camera's view and nearer than the end of the fog.
  int shapes_drawn() const;
  /// Triangles of the last frame's 3D view, its shadow pass included.
  std::size_t triangles() const;
  /// Benchmarks' yardstick: `triangles` of plain boxes in one instanced draw that fills the view.
  void draw_reference(std::size_t triangles, int width, int height);
  /// Waits until the GPU has finished the frame.
  void finish() const;
  /// The pixels of the last frame drawn, RGBA, top row first (read before presenting).
  std::vector<std::uint8_t> read_pixels(int width, int height) const;
  /// Why texts are not drawn, or empty.
  const std::string& font_problem() const;
  /// GL textures held for the pictures of images; freed once no picture uses them.
  std::size_t picture_textures() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Writes RGBA pixels (top row first) as a PNG file; false when the file can't be written.
bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace iron
