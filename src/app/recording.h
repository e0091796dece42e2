// A recorded session: the start (build, seed, scene, frame rate, settings, store) and, frame by
// frame, everything the game took in, so a replay plays it to the same end.
//
// The file is text, one JSON value a line. The first line is the start:
//   {"recording": "ironpolis", "version": 1, "build": "ironpolis 1.4.0 linux-x86_64", "seed": 1,
//    "scene": "MainScene", "fps": 60, "settings": [["key", "value"], …], "store": {"Score": 250, …}}
// then one entry a line, an array whose first element names it, in the order things happened:
//   ["screen", scale, x, y, w, h]          the screen the next inputs are taken on (reference pixels)
//   ["finger-down", pointer, x, y]         a finger on the control at a point (the console, the autopilot)
//   ["touch-down", pointer, x, y]          the window's pointer going down (it also drags the open scene)
//   ["move", pointer, x, y]  ["up", pointer, x, y]
//   ["wheel", x, y, notches]
//   ["key-down", key]  ["key-up", key]     keys and pad buttons ("J", "Escape", "pad.a")
//   ["axis", axis, value]                  a pad axis ("pad.leftx", -1 … 1)
//   ["focus-lost"]
//   ["http", n, url, status, body, error]  the n-th network request (0, 1, …) finished in this frame
//   ["picture", n]                         the n-th picture decode reached the game in this frame
//   ["reachable", true|false]              the system's view of the internet changed
//   ["ad", text]                           an ad network reported "<network>.<placement> <event>"
//   ["command", line]                      a console command that runs no frames, run again as is
//   ["autopilot"]  ["autopilot-end"]       an `autopilot` command began / ended (its report line)
//   ["frame", seconds]                     a frame ran with this real time step; what came before
//                                          it since the last frame came in before or during it
//   ["end", {store}]                       the session ended with this store
// Texts are JSON strings, or {"bytes": "<base64>"} where they are not valid UTF-8 (a picture's
// body). A file of another version or from another build is refused: floating point differs
// between builds, so only the build that made a recording plays it to the same end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_settings.h"
#include "platform/ui/ui_input.h"

namespace app {

inline constexpr int kRecordingVersion = 1;

/// "ironpolis <version> <system>-<processor>" ("ironpolis 1.4.0 linux-x86_64", "… web-wasm32").
std::string build_name();

/// A file that is no recording this build can play: damaged, of another version or build.
class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RecordingStart {
  std::string build = build_name();
  std::uint32_t seed = 1;
  std::string scene{};
  double fps = 60;
  Settings settings{};
  std::map<std::string, std::int32_t> store{};
};

struct RecordedEntry {
  enum class Kind { kInput, kScreen, kHttp, kPicture, kReachable, kAd, kCommand, kAutopilot, kAutopilotEnd, kFrame, kEnd };
  Kind kind = Kind::kFrame;
  iron::TakenInput input{iron::TakenInput::Kind::kMove};  // kInput
  iron::UiScreen screen{};                                 // kScreen
  double seconds = 0;                                      // kFrame
  std::uint64_t number = 0;                                // kHttp, kPicture
  int status = 0;                                          // kHttp
  std::string text{};   // kHttp: the URL; kAd, kCommand: the line
  std::string body{};   // kHttp
  std::string error{};  // kHttp
  bool reachable = false;                       // kReachable
  std::map<std::string, std::int32_t> store{};  // kEnd
};

struct Recording {
  RecordingStart start;
  std::vector<RecordedEntry> entries;
};

/// Reads a recording made by `build`; throws RecordingError saying which line is wrong and how.
Recording read_recording(std::string_view text, const std::string& build = build_name());
/// Reads the file at `path`; throws RecordingError (naming the file) when it can't be read or is wrong.
Recording read_recording_file(const std::filesystem::path& path);

/// Writes a recording as it happens, one line an entry.
class RecordingWriter {
 public:
  RecordingWriter(std::ostream& out, const RecordingStart& start);
  void write(const RecordedEntry& entry);
  /// Pushes what was written to the file (after every frame, so a crash keeps all but the last).
  void flush() { out_.flush(); }

 private:
  std::ostream& out_;
};

}  // namespace app
