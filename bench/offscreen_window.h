// The offscreen window the drawing benchmarks draw into.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/window.h"

namespace bench {

/// A `width` × `height` offscreen window with its GL context current, or none, the benchmark then
/// skipped with the reason.
inline std::unique_ptr<iron::Window> offscreen_window(benchmark::State& state, int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string why;
  auto window = iron::Window::open({"bench", width, height, false}, why);
  if (!window) state.SkipWithError(("no window: " + why).c_str());
  return window;
}

}  // namespace bench
