#include "platform/window/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace iron {

bool can_quit() { return true; }

bool run_frames(FrameStep step) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (;;) {
    const auto now = Clock::now();
    const double wall = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrameStep);
    last = now;
    if (!step(wall)) return true;
    // Where presenting does not wait for the display (no vsync), don't spin faster than it could show.
    std::this_thread::sleep_until(now + std::chrono::microseconds(1'000'000 / 120));
  }
}

}  // namespace iron
