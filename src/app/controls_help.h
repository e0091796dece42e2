// The controls a player has (keys, touch, gamepad), as --help lists them. The table is
// src/app/controls.tsv, which also makes the manual's CONTROLS section.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace app {

struct ControlHelp {
  std::string_view device;    ///< "Keys", "Touch" or "Gamepad"
  std::string_view input;     ///< as a player names it: "W A S D", "Left Shift", "RT, LT"
  std::string_view action;    ///< what it does
  std::string_view bindings;  ///< the default bindings it stands for, comma-separated; may be empty
};

std::span<const ControlHelp> controls();

/// Writes the controls by device, one a line, each line starting with `indent`.
void list_controls(std::ostream& out, std::string_view indent);

}  // namespace app
