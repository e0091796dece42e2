/*
 * Draws a frame in two steps, the 3D scene and then the UI over it, and reads finished pixels back
 * for PNG files. Below full render scale the scene goes into a smaller target that is then
 * stretched over the window. The scene pass creates its GL objects when constructed and deletes
 * them when destroyed, so the context has to be current at both ends of a Renderer's life.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_write.h>

#include "platform/render/gl.h"
#include "platform/render/scene_pass.h"
#include "platform/render/ui_pass.h"
#include "platform/render/view_scaler.h"

namespace iron {

struct Renderer::Impl {
  explicit Impl(const RendererOptions& o) : ui(o.font) {}
  ScenePass scene;
  UiPass ui;
  ViewScaler scaler;
  GraphicsQuality quality;
  int draw_calls = 0;
};

Renderer::Renderer(const RendererOptions& options) : impl_(std::make_unique<Impl>(options)) {}
// Defined here because unique_ptr can only delete Impl where the type is complete.
Renderer::~Renderer() = default;

void Renderer::set_quality(const GraphicsQuality& quality) {
  impl_->quality = quality;
  // The clamp yields exactly 1.0f for anything at or above the maximum, which makes the equality
  // test below reliable.
  impl_->quality.render_scale = std::clamp(quality.render_scale, GraphicsQuality::kMinScale, GraphicsQuality::kMaxScale);
  impl_->scene.set_quality(impl_->quality);
  if (impl_->quality.render_scale == 1.0f) impl_->scaler.release();
}

const GraphicsQuality& Renderer::quality() const { return impl_->quality; }

void Renderer::draw(const Scene& scene, const UiInput& input, int width, int height) {
  const float scale = impl_->quality.render_scale;
  // At 0.75 a 1280 × 720 window gets a 960 × 540 view. The minimum of 1 keeps the scene pass from
  // dividing by a zero height.
  const int view_width = std::max(1, int(std::lround(float(width) * scale)));
  const int view_height = std::max(1, int(std::lround(float(height) * scale)));
  // Compares sizes rather than the scale: a 1 × 1 window at 0.5 rounds back to 1 × 1 and needs no
  // stretching.
  if (view_width == width && view_height == height) {
    impl_->draw_calls = impl_->scene.draw(scene, 0, width, height);
  } else {
    impl_->draw_calls = impl_->scene.draw(scene, impl_->scaler.target(view_width, view_height), view_width, view_height);
    impl_->draw_calls += impl_->scaler.stretch(width, height);
  }
  // The UI comes last, so it lies over the view, and takes the window's size whatever the scale.
  impl_->draw_calls += impl_->ui.draw(scene, input, width, height);
}

int Renderer::draw_calls() const { return impl_->draw_calls; }
int Renderer::shapes_drawn() const { return impl_->scene.shapes_drawn(); }
std::size_t Renderer::triangles() const { return impl_->scene.triangles(); }
void Renderer::draw_reference(std::size_t triangles, int width, int height) {
  impl_->scene.draw_reference(triangles, width, height);
}
void Renderer::finish() const { glFinish(); }
const std::string& Renderer::font_problem() const { return impl_->ui.font_problem(); }
std::size_t Renderer::picture_textures() const { return impl_->ui.picture_textures(); }

std::vector<std::uint8_t> Renderer::read_pixels(int width, int height) const {
  std::vector<std::uint8_t> rows(std::size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // The framebuffer's first row is the bottom one.
  std::vector<std::uint8_t> flipped(rows.size());
  const std::size_t stride = std::size_t(width) * 4;
  // Output row 0 takes the last row read: with a height of 3, rows 2, 1, 0 become 0, 1, 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.begin() + std::ptrdiff_t((height - 1 - y) * stride), stride,
                flipped.begin() + std::ptrdiff_t(y * stride));
  return flipped;
}

bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The PNG writer gets only a pointer and the dimensions, so a shorter buffer would be read past
  // its end.
  if (rgba.size() != std::size_t(width) * height * 4) return false;
  return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace iron
