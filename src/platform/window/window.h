// The game window with its OpenGL context, and what the player does to it, as plain events.
// Only this folder's sources see the windowing library.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace iron {

struct WindowOptions {
  std::string title = "Ironpolis";
  int width = 1280;  ///< window size, before any fullscreen
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;  ///< covering the display, at the display's own size
};

struct InputEvent {
  enum class Kind { kQuit, kPointerDown, kPointerMove, kPointerUp, kWheel, kKeyDown, kKeyUp, kFocusLost, kPadDown, kPadUp, kPadAxis } kind;
  /// Pointers: "mouse" or "finger<n>"; keys: the key name ("Escape", "J", "Space", "Left Shift");
  /// gamepad buttons and axes: "pad.<name>" ("pad.a", "pad.start", "pad.dpup", "pad.leftx",
  /// "pad.righttrigger"). Every connected pad uses the same names.
  std::string name;
  float x = 0, y = 0;  ///< pointer position in drawable pixels, origin top left
  float wheel = 0;     ///< wheel notches, > 0 turned away from the player (scrolls towards the top)
  float value = 0;     ///< pad axes: sticks -1 … 1 (> 0 right / down), triggers 0 … 1 (pulled)
};

class Window {
 public:
  /// Opens a window with a current OpenGL 3.3 core context, or returns nullptr and sets `error`
  /// (no display, no suitable context). One window per process.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  virtual ~Window() = default;

  /// The events since the last call; F11 is handled here (fullscreen toggle) and not returned.
  virtual std::vector<InputEvent> poll() = 0;
  /// Puts `event` in the window's queue as the system would send it, for the next poll (tests drive
  /// a window with it). Pointers are "mouse" or "finger<n>"; pad events need no pad plugged in.
  virtual void post(const InputEvent& event) = 0;
  /// Shows the frame drawn since the last call.
  virtual void present() = 0;
  /// Drawable size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
  /// A message box over the window with one OK button; returns once the player closed it.
  virtual void alert(const std::string& title, const std::string& text) = 0;
  /// The window's size when not fullscreen, in window coordinates (what WindowOptions asks for).
  virtual std::pair<int, int> windowed_size() const = 0;
  /// The refresh rate of the display the window is on, in Hz (60 when it does not say).
  virtual int refresh_hz() const = 0;
};

}  // namespace iron
