// The game in a window: the real frame loop with drawing and the player's input, or a script run
// frame by frame in the window.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

#include "app/headless_runner.h"

namespace iron {
class Window;
}

namespace app {

struct WindowRunOptions {
  HeadlessOptions game;
  /// Frames advance by exactly 1/fps (as headless) instead of the wall-clock time they took.
  bool fixed_fps = false;
  /// No script: the player plays until the window closes or the game quits.
  bool play = true;
  /// In play, print the console's lines of what happens (the game's log, scene loads, ads, store
  /// pages) as a script run does; without it play prints only problems, on `err`.
  bool verbose = false;
  /// Tests: called before the window's input is read for each frame (1, 2, …), to post synthetic
  /// events to it.
  std::function<void(iron::Window&, std::uint64_t frame)> before_input{};
};

/// The exit code of the run, or nothing when no window can be opened (no display); `err` then
/// holds why, and nothing of the game has run.
/// In a page it returns once the first scene is loaded, and the page's animation frames play on.
std::optional<int> run_in_window(const WindowRunOptions& options, std::ostream& out, std::ostream& err);

class ScriptConsole;
/// The console of the session playing in the window, for what drives it from outside its frames
/// (the page's console bridge); null while none plays.
ScriptConsole* playing_console();

}  // namespace app
