// The script console: one command a line, driving a runtime frame by frame. Other tools drive the
// game through it, so its commands and output lines are a fixed interface.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/render/graphics_quality.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_input.h"

namespace iron {
class Runtime;
class SceneObject;
}

namespace app {

/// A command that failed; the runner prints "error: <line>: <message>".
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The window the console runs in, when there is one (it presents every frame the runtime runs):
/// it serves the commands that need a picture.
class ConsoleWindow {
 public:
  virtual ~ConsoleWindow() = default;
  /// Writes the current frame as a PNG file; throws CommandError when it can't.
  virtual void screenshot(const std::string& file) = 0;
  /// Wall-clock milliseconds per frame (update and draw, GPU finished, without waiting for the
  /// display): the mean over the last second, the 95th and 99th percentiles over the last five.
  struct FrameTimes {
    double mean_ms = 0, p95_ms = 0, p99_ms = 0;
  };
  virtual FrameTimes frame_times() const = 0;
  /// Draw calls of the last frame.
  virtual int draw_calls() const = 0;
  /// The render scale and shadows the last frame was drawn with (Auto's choice under Auto).
  virtual iron::GraphicsQuality drawn_quality() const = 0;
  /// The window's screen in reference pixels, and the input its controls answer to.
  virtual iron::UiScreen ui_screen() const = 0;
  virtual iron::UiInput& ui_input() = 0;
  /// What the window's keys and pad buttons press.
  virtual const iron::KeyBindings& key_bindings() const = 0;
};

class ConsoleJournal;

class ScriptConsole {
 public:
  /// Frames advance real time by exactly 1/fps each.
  ScriptConsole(iron::Runtime& runtime, std::ostream& out, double fps);

  /// Runs one line (blank lines and '#' comments do nothing). Throws CommandError, whose message
  /// quotes at most a few hundred bytes of the line; a line holding a NUL byte is refused.
  void execute(const std::string& line);
  /// The game asked to quit, or a signal asked it to stop; the runner stops.
  bool finished() const;
  /// Runs the frames in `window` from now on (nullptr: headless, the default).
  void set_window(ConsoleWindow* window) { window_ = window; }
  /// Asked before every frame a command runs: once it says so, the command stops there and fails
  /// with "interrupted" (a person's Ctrl-C at the prompt). None by default.
  void set_interrupt(std::function<bool()> asked) { interrupt_ = std::move(asked); }
  ConsoleWindow* window() const { return window_; }
  iron::Runtime& runtime() const { return runtime_; }
  /// Tells `journal` of the commands a replay runs again (nullptr: none). It must outlive its use here.
  void set_journal(ConsoleJournal* journal) { journal_ = journal; }
  /// The input the console's fingers and the window's player work: the window's, or its own headless.
  iron::UiInput& ui_input() { return window_ ? window_->ui_input() : input_; }

  // The commands; each gets the words of its line, already checked for their number.
  using Args = std::vector<std::string>;
  void run(const Args& a);
  void frames(const Args& a);
  void click(const Args& a);
  void tap(const Args& a);
  void key(const Args& a);
  void drag(const Args& a);
  void visible(const Args& a);
  void slide(const Args& a);
  void move(const Args& a);
  void damage(const Args& a);
  void show(const Args& a);
  void scene(const Args& a);
  void get(const Args& a);
  void set(const Args& a);
  void store(const Args& a);
  void state(const Args& a);
  void count(const Args& a);
  void volume(const Args& a);
  void ads(const Args& a);
  void screenshot(const Args& a);
  void perf(const Args& a);
  void axis(const Args& a);
  void hold(const Args& a);
  void select(const Args& a);
  void net(const Args& a);
  void autopilot(const Args& a);
  void help(const Args& a);

 private:
  void run_line(const std::string& line);
  void run_frames(long count);
  /// A command running frames stops: the game is finished, or the command was interrupted.
  bool stopping();
  iron::SceneObject& find_active(const std::string& name) const;
  iron::SceneObject& find_preferring_active(const std::string& name) const;
  /// The screen a finger works on: the window's, or headless the 1280×720 reference screen.
  iron::UiScreen screen() const;
  const iron::KeyBindings& keys() const { return window_ ? window_->key_bindings() : keys_; }
  /// The centre of the named object's drawn rectangle; throws "cannot <verb> <name>: <reason>".
  iron::Vec3 drawn_centre(const char* verb, const std::string& name);

  iron::Runtime& runtime_;
  std::ostream& out_;
  double frame_seconds_;
  ConsoleWindow* window_ = nullptr;
  std::function<bool()> interrupt_;
  bool interrupted_ = false;  // the running command was stopped by interrupt_
  ConsoleJournal* journal_ = nullptr;
  iron::UiInput input_;  // headless fingers and keys
  iron::KeyBindings keys_;
  iron::LifeTokenPtr token_ = std::make_shared<iron::LifeToken>();
};

/// Writes every command with its arguments and what it does, one a line, each after `indent`.
void list_commands(std::ostream& out, const std::string& indent);
/// The commands' names.
std::vector<std::string> command_names();

/// Numbers as the console prints them: up to three decimals, no trailing zeros ("1.5", "100", "-0.25").
std::string format_number(double value);

}  // namespace app
