// The window a player sets: its size, fullscreen and vsync, from the settings ("window.size":
// "<width>x<height>", "window.fullscreen" and "window.vsync": "on" or "off"), which the command
// line's --window-size and --fullscreen override.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "app/game_settings.h"

namespace app {

struct WindowSettings {
  int width = 1280, height = 720;  ///< window pixels
  bool fullscreen = false;
  /// Frames wait for the display's refresh, so none is shown half drawn.
  bool vsync = true;
};

/// Window sizes the game opens at: from 320×240 up to 7680×4320.
inline constexpr int kMinWindowWidth = 320, kMinWindowHeight = 240, kMaxWindowWidth = 7680, kMaxWindowHeight = 4320;

/// "<width>x<height>" within the sizes above; on a bad text returns nothing with `why` set.
std::optional<std::pair<int, int>> parse_window_size(std::string_view text, std::string& why);

/// The window the settings ask for (later entries win); a bad value is reported on `diagnostics`
/// as "ironpolis: ignoring setting '<key>': <why>" and the default kept.
WindowSettings read_window_settings(const Settings& settings, std::ostream& diagnostics);

}  // namespace app
