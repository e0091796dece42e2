// Who calls the game's frames: a loop of its own natively, the browser's animation frames in a page
// (which must be given back control after every frame, so a frame loop there cannot block).
#pragma once

#include <functional>

namespace iron {

/// One frame, given the wall-clock seconds since the previous one (at most 0.1: a stall, a dragged
/// window or a hidden page, must not turn into one huge game step). Returns false to end the frames.
using FrameStep = std::function<bool(double seconds)>;

/// Calls `step` once a frame until it returns false. Natively this returns then, with true. In the
/// browser it returns false at once and the page's animation frames call `step`: everything
/// `step` uses must be owned by it (or outlive the page), as the caller's stack is gone by then.
bool run_frames(FrameStep step);

/// Whether the game may end its frames and close itself: not in a page, which only the player closes
/// (its frames would stop on a page left with nothing on it).
bool can_quit();

/// The longest step run_frames passes, in seconds.
inline constexpr double kLongestFrameStep = 0.1;

}  // namespace iron
