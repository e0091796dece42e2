// Recording a session as it is played (--record), and playing a recording again (--replay). The
// format is described in recording.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/recording.h"
#include "platform/runtime.h"

namespace app {

class ScriptConsole;

/// Told of the console's commands that a replay runs again, and of autopilot runs.
class ConsoleJournal {
 public:
  virtual ~ConsoleJournal() = default;
  /// A command that runs no frames ran (`set`, `click`, `state`, …).
  virtual void command(const std::string& line) = 0;
  /// An `autopilot` command began or ended.
  virtual void autopilot(bool begins) = 0;
};

/// Writes what a session takes in to `out`, from its first frame on. Made after the runtime and the
/// console (with its window, if any) and before the first scene loads; `start` holds the session's
/// seed, scene, frame rate and settings, the store is taken from the runtime. finish() writes the end.
class SessionRecorder final : public ConsoleJournal {
 public:
  SessionRecorder(iron::Runtime& runtime, ScriptConsole& console, std::ostream& out, RecordingStart start);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void command(const std::string& line) override;
  void autopilot(bool begins) override;
  /// The session is over: writes the store it ends with.
  void finish();

  struct Journal;

 private:
  iron::Runtime& runtime_;
  ScriptConsole& console_;
  std::shared_ptr<Journal> journal_;
};

/// Plays a recording in a runtime made from its start (seed, settings, a copy of its store).
class Replayer {
 public:
  /// Puts the replay's network and picture timing into `runtime`; before the first scene loads.
  Replayer(iron::Runtime& runtime, ScriptConsole& console, const Recording& recording, std::ostream& out);
  ~Replayer();
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  /// Runs the recorded frames, calling `paced` (when given) after each with its seconds. Returns 0
  /// when the recording ran to its end, and to its store when it recorded one; otherwise says on
  /// `err` in which frame the game took another course ("replay: frame <n>: …") and returns 1.
  int play(std::ostream& err, const std::function<void(double)>& paced = {});

  struct Feed;

 private:
  iron::Runtime& runtime_;
  ScriptConsole& console_;
  const Recording& recording_;
  std::ostream& out_;
  std::shared_ptr<Feed> feed_;
};

}  // namespace app
