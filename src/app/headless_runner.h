// The game without a window or sound device, driven by the script console.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/game_settings.h"
#include "platform/runtime.h"

namespace app {

struct HeadlessOptions {
  std::optional<std::filesystem::path> store;  ///< default: the user's data directory
  std::optional<std::string> scene;            ///< default: the first scene of the build order
  std::string script = "-";                    ///< a file, or "-" for standard input
  double fps = 60.0;
  std::uint32_t seed = 1;
  std::filesystem::path assets = IRONPOLIS_ASSET_DIR;
  /// The ad settings file (behaviour of each ad placement, identifiers); default: ads.json beside
  /// the store. Read after the settings files, before the command line's settings.
  std::optional<std::filesystem::path> ads_config;
  Settings settings;  ///< from the command line; override the settings files
  /// Plays the mission from its briefing with the autopilot instead of reading a script.
  bool autopilot = false;
};

/// The runtime configuration of a run: assets and seed, the game's settings file, the user's
/// beside the store, the ad settings file, then the command line's settings; `store_path` is the
/// store file used.
iron::RuntimeConfig runtime_config(const HeadlessOptions& options, const std::filesystem::path& store_path,
                                   std::ostream& err);

class ScriptConsole;
/// Runs the lines of `script` on `console` until its end or the game quits; returns the exit code
/// as run_headless does.
int run_script(ScriptConsole& console, std::istream& script, std::ostream& out, std::ostream& err);
/// What an --autopilot run executes in place of a script: the whole mission, however long it allows.
inline constexpr const char* kAutopilotScript = "autopilot 36000\n";

/// Runs the script and returns the process exit code: 0 when it ran to its end or the game quit,
/// 1 after the first failing command (reported as "error: <line>: <message>" on `err`).
int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
