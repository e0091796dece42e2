// Fingers, the mouse and keys acting on the on-screen controls. A pointer that goes down on a
// button holds it (the button looks pressed, its object's on_press(true) runs); lifting it runs
// on_press(false) and, if the pointer is still over the button, presses it. A held slider follows
// the pointer. Keys press the buttons their binding names, as a finger would.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ref.h"
#include "platform/ui/layout.h"
#include "platform/window/window.h"

namespace iron {

class Scene;

/// Key name → the controls it works; the first live one of them is used. A control is a button's
/// name (pressed as by a finger), "#<tag>" (the button tagged so) or "<joystick>:<up|down|left|right>"
/// (pushes that stick fully while the key is down). Defaults below, each overridable by a game setting
/// "key.<Key name>" = "<control> [<control>…]" (an empty value unbinds the key). Key names are those
/// of the window backend ("Escape", "J", "Space", "Left Shift", "1", "Up").
/// Gamepad buttons and axes are bound the same way under their names ("pad.a", "pad.leftx",
/// "pad.righttrigger"), set by "pad.<name>" = "<control> …". An axis bound to a stick direction
/// deflects that stick by its value past a dead zone (a negative value the opposite way); an axis
/// bound to a button holds it while pulled more than halfway. "drag" (set by "key.drag") names the
/// joysticks a pointer works when it goes down on the open scene (on no control): the stick is
/// deflected by the drag from where the pointer went down.
class KeyBindings {
 public:
  explicit KeyBindings(const std::vector<std::pair<std::string, std::string>>& settings);
  /// The bindings before the settings' "key.<Key>" and "pad.<name>" entries: each key or pad
  /// input's name, and the controls it names (button names or <joystick>:<direction>).
  static std::span<const std::pair<std::string, std::string>> defaults();
  /// The button names bound to `key`; empty when unbound.
  const std::vector<std::string>& buttons_for(std::string_view key) const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> table_;
};

/// One input as UiInput took it, points in reference pixels: what a recording keeps and a replay
/// hands back through UiInput::take.
struct TakenInput {
  enum class Kind {
    kFingerDown,  ///< pointer_down: a finger on the control at the point, if any
    kTouchDown,   ///< touch_down: the window's pointer, which also drags the open scene
    kMove,
    kUp,
    kWheel,
    kKeyDown,  ///< keys and pad buttons
    kKeyUp,
    kAxis,
    kFocusLost,
  } kind;
  std::string name{};  ///< the pointer, key, pad button or axis
  float x = 0, y = 0;  ///< reference pixels
  float value = 0;     ///< wheel notches, axis value
};

/// Told of every input a UiInput takes, in the order taken.
class InputTrail {
 public:
  virtual ~InputTrail() = default;
  /// `screen`: the one a pointer, the wheel or a key press was taken on; nullptr for the rest.
  virtual void took(const TakenInput& input, const UiScreen* screen) = 0;
};

class UiInput {
 public:
  /// `pointer` names one finger, the mouse or a key; points are in reference pixels of `screen`.
  void pointer_down(Scene& scene, const std::string& pointer, const UiScreen& screen, float x, float y);
  /// The window's pointer went down: the control under it takes it, and on the open scene (no
  /// panel there) it drags the stick that "key.drag" names.
  void touch_down(Scene& scene, const KeyBindings& keys, const std::string& pointer, const UiScreen& screen, float x,
                  float y);
  void pointer_move(const std::string& pointer, const UiScreen& screen, float x, float y);
  void pointer_up(const std::string& pointer, const UiScreen& screen, float x, float y);
  /// The wheel turned `notches` over a point: scrolls the innermost live scroll view there.
  void wheel(Scene& scene, const UiScreen& screen, float x, float y, float notches);

  /// A key went down or up: holds and releases the first button its binding names that a player
  /// sees on `screen` (live, drawn, under no other panel), or pushes the first live stick it names.
  void key_down(Scene& scene, const KeyBindings& keys, const UiScreen& screen, std::string_view key);
  void key_up(std::string_view key);
  /// A pad axis moved to `value` (-1 … 1 sticks, 0 … 1 triggers): moves, holds or lets go of the
  /// first live control its binding names.
  void pad_axis(Scene& scene, const KeyBindings& keys, std::string_view axis, float value);

  /// Presses the first live, pressable button named in `names` at once, down and up. Returns
  /// whether one was pressed.
  static bool tap(Scene& scene, const std::vector<std::string>& names);

  /// Applies one event of the window, whose pointer positions are in pixels of `screen`. Losing
  /// the focus lets go of everything and pauses the game as the "pause" button does. Returns false
  /// for events left to the caller (quitting).
  bool apply(Scene& scene, const KeyBindings& keys, const UiScreen& screen, const InputEvent& event);

  /// Takes `input` again as it was first taken (a replay).
  void take(Scene& scene, const KeyBindings& keys, const UiScreen& screen, const TakenInput& input);
  /// Tells `trail` of every input from now on (nullptr: none). It must outlive its use here.
  void set_trail(InputTrail* trail) { trail_ = trail; }

  /// Whether a pointer or key holds this object now (for its pressed look).
  bool held(const SceneObject& object) const;
  /// Lets go of everything without pressing (a scene load, focus loss).
  void release_all();

 private:
  struct Hold {
    std::string pointer;
    ObjRef target;
    Vec3 push{0.0f};  // a key's push on a joystick; zero for fingers
    float x = 0, y = 0;  // where the pointer was last, reference pixels
    float down_x = 0, down_y = 0;  // where it went down
    std::optional<Vec3> open_drag_from = std::nullopt;  // where a drag on the open scene began
  };
  /// Notes the device of a pointer, key ("key:<name>") or pad input as the one last used.
  static void note_device(Scene& scene, std::string_view input);
  /// A pointer went down on `target`: holds it if it takes presses.
  void grab(const std::string& pointer, SceneObject& target, const UiScreen& screen, float x, float y);
  void drag_open_scene(Scene& scene, const KeyBindings& keys, const std::string& pointer, float x, float y);
  void drag(Hold& hold, const UiScreen& screen, float x, float y);
  void push_sticks();
  void hold(const std::string& pointer, SceneObject& target);
  void release(const std::string& pointer, bool activate, const UiScreen* screen, float x, float y);
  void trail(TakenInput input, const UiScreen* screen = nullptr) const {
    if (trail_) trail_->took(input, screen);
  }
  std::vector<Hold> holds_;
  InputTrail* trail_ = nullptr;
};

}  // namespace iron
