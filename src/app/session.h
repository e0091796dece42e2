// Starting a game session the same way for the headless console and the window: the settings, the
// store, the runtime, the script console, the runner's own parts, then the first scene.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/headless_runner.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/stop_signals.h"

namespace app {

class ScriptConsole;
class SessionRecorder;
class Replayer;
class ReplayStore;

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
  /// Keeps settings the player changes in play (the graphics panels); none: they last the run.
  std::function<void(const Settings&)> save_settings;
};

/// A started session: the runtime on the player's store (held locked), the script console, the
/// runner's parts attached, a recording or replay set up and the first scene loaded. Runners keep it
/// where their frames can reach it (the browser's on the heap, between animation frames).
class Session {
 public:
  /// Null after reporting why it could not start on `err`: a store another game holds is one line
  /// (and the alert); a script that can't be read, a recording that can't be written, or a first
  /// scene that fails to load, is "error: 0: <message>". `out` and `err` must outlive the session.
  /// Outside the interactive prompt SIGINT and SIGTERM end the session the normal way (exit_status).
  static std::unique_ptr<Session> start(const HeadlessOptions& options, const SessionKind& kind, std::ostream& out,
                                        std::ostream& err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  iron::Runtime& runtime() { return *runtime_; }
  ScriptConsole& console() { return *console_; }
  /// The script the options name (the autopilot's for --autopilot; standard input for "-").
  std::istream& script() { return *script_; }

  /// Runs `body`, or the recording of a replay (paced by `kind`), and ends a recording; returns the
  /// exit code. A scene that fails to load is reported as "error: 0: <message>" and gives 1.
  int run(const SessionKind& kind, std::ostream& err, const std::function<int()>& body);

 private:
  Session();

  // Destroyed in the reverse order: the runtime saves the store before its lock is let go, and a
  // replay's temporary store is removed last.
  std::unique_ptr<ReplayStore> replay_store_;
  std::optional<iron::StoreLock> lock_;
  std::optional<iron::StopSignals> stop_signals_;
  std::unique_ptr<std::istream> file_;  // the script, when not standard input
  std::istream* script_ = &std::cin;
  std::ofstream record_file_;
  std::optional<iron::Runtime> runtime_;
  std::unique_ptr<ScriptConsole> console_;
  std::unique_ptr<SessionRecorder> recorder_;
  std::unique_ptr<Replayer> replayer_;
};

/// The exit status of a session that ended with `code`: 128 + the signal that stopped it (said on
/// `err`, as a shell expects of a stopped program), else `code`. Call once the session is gone, so
/// the store is saved.
int exit_status(std::ostream& err, int code);

using SessionBody = std::function<int(iron::Runtime&, ScriptConsole&, std::istream& script)>;

/// Starts a session (see Session::start; 1 when it cannot) and runs `body` in it (or, for
/// HeadlessOptions::replay, the recording); returns its exit status.
int run_session(const HeadlessOptions& options, const SessionKind& kind, std::ostream& out, std::ostream& err,
                const SessionBody& body);

/// The script at `path` to read lines from: a regular file read whole (at most kMaxScriptBytes),
/// or a pipe or device streamed as it comes; nullptr with `problem` set for anything else.
std::unique_ptr<std::istream> open_script(const std::filesystem::path& path, std::string& problem);

/// Reports a failed script line (0: the start-up) as "error: <line>: <message>"; returns 1.
int report_failure(std::ostream& err, long line, const std::string& message);

}  // namespace app
