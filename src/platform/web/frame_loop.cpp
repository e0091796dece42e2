// run_frames in the browser: the frames are the page's animation frames, and the step lives on the
// heap between them. (The library's own main loop, which unwinds main()'s stack while keeping its
// objects in use, is not used.)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

#include "platform/window/frame_loop.h"

namespace iron {

namespace {

struct Frames {
  FrameStep step;
  double last_ms = -1;
};

EM_BOOL animation_frame(double now_ms, void* user) {
  auto* frames = static_cast<Frames*>(user);
  const double seconds = frames->last_ms < 0 ? 0 : (now_ms - frames->last_ms) / 1000.0;
  frames->last_ms = now_ms;
  if (frames->step(std::clamp(seconds, 0.0, kLongestFrameStep))) return EM_TRUE;
  delete frames;
  return EM_FALSE;
}

}  // namespace

bool can_quit() { return false; }

bool run_frames(FrameStep step) {
  emscripten_request_animation_frame_loop(animation_frame, new Frames{std::move(step)});
  // The page may wait for this moment (its console, its loading screen): the first scene is in.
  EM_ASM(if (Module.onGameReady) Module.onGameReady());
  return false;
}

}  // namespace iron
