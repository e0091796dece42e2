// Starting a game session the same way for the headless console and the window: the settings, the
// store, the runtime, the script console, the runner's own parts, then the first scene.
#pragma once

#include <functional>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/headless_runner.h"
#include "platform/runtime.h"

namespace app {

class ScriptConsole;

/// What differs between the runners' sessions.
struct SessionKind {
  /// The window: store pages open on the desktop, and full-screen ads stay long enough to be seen.
  bool windowed = false;
  /// The session runs the script named by HeadlessOptions::script (the window's play mode has none).
  bool reads_script = true;
  /// Shows the player why the session cannot start, beside the line on stderr (the window's
  /// message box); none headless.
  std::function<void(const std::string&)> alert;
  /// Attaches the runner's own parts (sound, the window) before the first scene loads.
  std::function<void(iron::Runtime&, ScriptConsole&)> attach;
  /// A replay calls it after each frame with the frame's seconds (the window keeps to real time).
  std::function<void(double)> paced;
};

using SessionBody = std::function<int(iron::Runtime&, ScriptConsole&, std::istream& script)>;

/// Starts a session and runs `body` in it (or, for HeadlessOptions::replay, the recording); returns
/// its exit code. A script that can't be read, a recording that can't be written, or a scene that
/// fails to load at start, is reported on `err` as "error: 0: <message>" and returns 1; a store
/// another game holds is one line (and the alert) and returns 1. Outside the interactive prompt
/// SIGINT and SIGTERM end the session the normal way, returning 128 + the signal.
int run_session(const HeadlessOptions& options, const SessionKind& kind, std::ostream& out, std::ostream& err,
                const SessionBody& body);

/// The script at `path` to read lines from: a regular file read whole (at most kMaxScriptBytes),
/// or a pipe or device streamed as it comes; nullptr with `problem` set for anything else.
std::unique_ptr<std::istream> open_script(const std::filesystem::path& path, std::string& problem);

/// Reports a failed script line (0: the start-up) as "error: <line>: <message>"; returns 1.
int report_failure(std::ostream& err, long line, const std::string& message);

}  // namespace app
