// The game without a window or sound device, driven by the script console.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/game_settings.h"

namespace app {

struct HeadlessOptions {
  std::optional<std::filesystem::path> store;  ///< default: the user's data directory
  std::optional<std::string> scene;            ///< default: the first scene of the build order
  std::string script = "-";                    ///< a file, or "-" for standard input
  double fps = 60.0;
  std::uint32_t seed = 1;
  std::filesystem::path assets = IRONPOLIS_ASSET_DIR;
  Settings settings;  ///< from the command line; override the settings files
};

/// Runs the script and returns the process exit code: 0 when it ran to its end or the game quit,
/// 1 after the first failing command (reported as "error: <line>: <message>" on `err`).
int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
