// A player's fingers and eyes on a runtime: the script console's `tap`, `drag` and `visible`, as
// tools drive them, for tests of what a player can see and do.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/script_console.h"
#include "platform/runtime.h"

namespace testing_support {

/// What `visible <name>` says.
struct Sight {
  bool drawn = false;
  int x = 0, y = 0, w = 0, h = 0;
  std::string covered;  ///< "-" when nothing covers it
};

class Player {
 public:
  explicit Player(iron::Runtime& runtime, double fps = 60) : console_(runtime, out_, fps) {}

  /// Runs one console line and returns what it printed; a failing command fails the test.
  std::string command(const std::string& line) {
    out_.str("");
    try {
      console_.execute(line);
    } catch (const app::CommandError& e) {
      ADD_FAILURE() << line << ": " << e.what();
    }
    return out_.str();
  }
  /// The error of a command expected to fail, or "" when it did not.
  std::string error_of(const std::string& line) {
    try {
      console_.execute(line);
    } catch (const app::CommandError& e) {
      return e.what();
    }
    return "";
  }

  void tap(const std::string& name) { command("tap " + name); }
  void tap_at(float x, float y) { command("tap " + std::to_string(x) + " " + std::to_string(y)); }
  void drag(const std::string& name, float dx, float dy, double seconds) {
    command("drag " + name + " " + std::to_string(dx) + " " + std::to_string(dy) + " " + std::to_string(seconds));
  }
  void run(double seconds) { command("run " + std::to_string(seconds)); }

  Sight visible(const std::string& name) {
    const std::string line = command("visible " + name);
    Sight s;
    int drawn = 0;
    char covered[256] = "";
    const std::string format = "visible " + name + " drawn=%d rect=%d,%d,%d,%d covered=%255s";
    if (std::sscanf(line.c_str(), format.c_str(), &drawn, &s.x, &s.y, &s.w, &s.h, covered) != 6)
      ADD_FAILURE() << "not a visible line: " << line;
    s.drawn = drawn == 1;
    s.covered = covered;
    return s;
  }
  bool drawn(const std::string& name) { return visible(name).drawn; }

  app::ScriptConsole& console() { return console_; }

 private:
  std::ostringstream out_;
  app::ScriptConsole console_;
};

}  // namespace testing_support
