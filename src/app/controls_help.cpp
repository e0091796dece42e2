/*
 * Holds a fixed control table, hands out a view of it and prints it in aligned columns.
 */
#include "app/controls_help.h"

#include <algorithm>
#include <string>

namespace app {

namespace {

constexpr ControlHelp kControls[] = {
#include "app/controls_table.inc"
};

}  // namespace

std::span<const ControlHelp> controls() { return kControls; }

void list_controls(std::ostream& out, std::string_view indent) {
  std::size_t width = 0;
  for (const auto& c : kControls) width = std::max(width, c.input.size());
  std::string_view device;
  for (const auto& c : kControls) {
    // A heading appears whenever the device differs from the row before, so a device's rows must
    // be adjacent.
    if (c.device != device) out << indent << (device = c.device) << ":\n";
    out << indent << "  " << c.input << std::string(width - c.input.size() + 2, ' ') << c.action << '\n';
  }
}

}  // namespace app
