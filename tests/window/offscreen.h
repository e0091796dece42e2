// Draws fixture scenes in an offscreen window and reads back what a player would see.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/ui/ui_input.h"
#include "platform/window/window.h"
#include "support/test_game.h"

namespace testing_support {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
  int brightness() const { return r + g + b; }
};

/// The sky [0.2, 0.4, 0.8] that the fixture scenes set, as the window shows it.
inline constexpr Rgb kSky{51, 102, 204};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Rgb at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  /// Pixels in [x0, x1) × [y0, y1) that differ from `colour` by more than `tolerance`.
  int count_unlike(Rgb colour, int x0, int y0, int x1, int y1, int tolerance = 30) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y).distance(colour) > tolerance;
    return n;
  }
};

/// One offscreen window with a renderer; the software driver needs no display.
class Offscreen {
 public:
  explicit Offscreen(int width = 640, int height = 360) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    window_ = iron::Window::open({"render test", width, height, false}, why);
    if (!window_) {
      ADD_FAILURE() << "no offscreen window: " << why;
      return;
    }
    renderer_.emplace();
  }
  bool ready() const { return renderer_.has_value(); }
  iron::Renderer& renderer() { return *renderer_; }
  int width() const { return window_->width(); }
  int height() const { return window_->height(); }

  Picture draw(const iron::Scene& scene, const iron::UiInput& input = {}) {
    renderer_->draw(scene, input, width(), height());
    return {width(), height(), renderer_->read_pixels(width(), height())};
  }

 private:
  std::unique_ptr<iron::Window> window_;
  std::optional<iron::Renderer> renderer_;
};

}  // namespace testing_support
