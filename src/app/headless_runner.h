// The game without a window or sound device, driven by the script console.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/game_settings.h"
#include "platform/runtime.h"

namespace app {

struct Recording;

struct HeadlessOptions {
  std::optional<std::filesystem::path> store;  ///< default: the user's data directory
  std::optional<std::string> scene;            ///< default: the first scene of the build order
  std::string script = "-";                    ///< a file, or "-" for standard input
  /// Commands typed at a terminal instead of a script: a prompt, line editing, and a failing
  /// command reported without ending the run.
  bool interactive = false;
  double fps = 60.0;
  std::uint32_t seed = 1;
  std::filesystem::path assets = iron::find_asset_folder();
  /// The ad settings file (behaviour of each ad placement, identifiers); default: ads.json in the
  /// user's config folder. Read after the settings files, before the command line's settings.
  std::optional<std::filesystem::path> ads_config;
  Settings settings;  ///< from the command line; override the settings files
  /// Plays the mission from its briefing with the autopilot instead of reading a script.
  bool autopilot = false;
  /// Writes everything the session takes in to this file (the format is in recording.h).
  std::optional<std::filesystem::path> record;
  /// Plays this recording instead of a script or the player: the run takes its seed and settings
  /// (scene and fps are set from it by the caller) and starts from its store, in a temporary file
  /// unless `store` names one.
  std::shared_ptr<const Recording> replay;
};

/// The runtime configuration of a run: assets and seed, the game's settings file, the user's in
/// their config folder, the ad settings file, then the command line's settings.
iron::RuntimeConfig runtime_config(const HeadlessOptions& options, std::ostream& err);

class ScriptConsole;
/// Runs the lines of `script` on `console` until its end or the game quits; returns the exit code
/// as run_headless does. `after_line`, when given, runs after each line that succeeded, and may
/// throw CommandError as a command does.
int run_script(ScriptConsole& console, std::istream& script, std::ostream& out, std::ostream& err,
               const std::function<void(const std::string& line)>& after_line = {});
/// What an --autopilot run executes in place of a script: the whole mission, however long it allows.
inline constexpr const char* kAutopilotScript = "autopilot 36000\n";

/// Runs the commands typed at the terminal until the end of input or the game quits; a failing
/// command prints "error: <message>" on `err` and the next one is asked for. Returns 0.
int run_prompt(ScriptConsole& console, std::ostream& out, std::ostream& err);

/// Runs the script (or the prompt, when interactive) and returns the process exit code: 0 when it ran to its end or the game quit,
/// 1 after the first failing command (reported as "error: <line>: <message>" on `err`).
int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
