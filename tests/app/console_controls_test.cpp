// The console's held controls: a joystick deflection and a held button stay until changed.
#include <gtest/gtest.h>

#include <sstream>

#include "app/script_console.h"
#include "platform/ui/controls.h"
#include "support/test_game.h"

namespace {

// Feeds command lines to a console attached to a small in-process scene, then reads the control
// components to see what the commands left behind. The objects are chosen for their differences: a
// stick, a button that starts inactive, and an object with neither control.
const char* kControls = R"({"objects": [
  {"name": "joy1", "components": [{"type": "Joystick"}]},
  {"name": "Gas", "active": false, "components": [{"type": "HoldButton"}]},
  {"name": "Label"}
]})";

struct Controls : ::testing::Test {
  testing_support::TestGame g{{{"Play", kControls}}};
  std::ostringstream out;
  app::ScriptConsole console{g.runtime(), out, 60};
};

TEST_F(Controls, AxisHoldsTheDeflectionAcrossFrames) {
  console.execute("axis joy1 0.5 -1");
  console.execute("frames 10");
  auto& stick = g.get<iron::Joystick>("joy1");
  // The deflection (0.5, -1) is about 1.118 long, so both parts are divided by that length, giving
  // roughly (0.447, -0.894).
  EXPECT_FLOAT_EQ(stick.x(), 0.5f / std::hypot(0.5f, 1.0f)) << "kept inside the unit circle";
  EXPECT_FLOAT_EQ(stick.y(), -1.0f / std::hypot(0.5f, 1.0f));
  console.execute("axis joy1 0 0");
  EXPECT_FLOAT_EQ(stick.x(), 0.0f);
}

TEST_F(Controls, HoldPressesUntilReleasedAndCountsOnlyWhileShown) {
  auto& gas = g.get<iron::HoldButton>("Gas");
  console.execute("hold Gas 1");  // found although inactive, like the other commands
  EXPECT_FALSE(gas.held()) << "an inactive button is not held";
  g.object("Gas").set_active(true);
  console.execute("frames 5");
  EXPECT_TRUE(gas.held());
  console.execute("hold Gas 0");
  EXPECT_FALSE(gas.held());
}

TEST_F(Controls, BadArgumentsAreCommandErrors) {
  // These lines cover values out of range, an object without the needed control, text for a
  // number, a missing argument and an unknown name.
  for (const char* line : {"axis joy1 2 0", "axis joy1 0 -1.5", "axis Label 0 0", "axis joy1 x 0", "axis joy1 0",
                           "hold Gas 2", "hold joy1 1", "hold Nobody 1"}) {
    SCOPED_TRACE(line);
    EXPECT_THROW(console.execute(line), app::CommandError);
  }
}

}  // namespace
