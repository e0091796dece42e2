// What the player last played with (a touch screen, the keyboard and mouse, a gamepad), so that
// hints and help name the controls of that device; and the two components that follow it: a key
// hint on a button, and a text with one version per device.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/runtime.h"

namespace iron {

enum class InputDevice { kKeyboard, kTouch, kPad };

/// Kept by the runtime across scenes. A PC starts on the keyboard; the first finger on the screen
/// turns it to touch, a key back to the keyboard, a pad button or stick to the pad.
class InputDevices final {
 public:
  static InputDevices& of(Runtime& runtime);
  InputDevice last() const { return last_; }
  void used(InputDevice device) { last_ = device; }

 private:
  InputDevice last_ = InputDevice::kKeyboard;
};

/// A small label on a button (its parent) naming the key, or pad button, that presses it, shown
/// while that device was the last used and hidden on a touch screen. Needs a Text on its object.
class KeyHint final : public Component {
 public:
  void on_after_frame() override;
  static void declare(Fields<KeyHint>&) {}
  /// How a player names a key or pad input of the bindings: "Enter", "Esc", "Shift", "LB", "A".
  static std::string label_of(const std::string& input);

 private:
  /// The first input of `device` whose default or set binding names the parent button; "" when none.
  std::string find_label(InputDevice device) const;
  bool looked_ = false;
  std::string keyboard_, pad_;
};

/// A text with one version per device, for help that names the controls a player has.
class DeviceText final : public Component {
 public:
  std::string keys, touch, pad;  ///< the text on a PC, on a touch screen, with a gamepad
  void on_after_frame() override;
  static void declare(Fields<DeviceText>& f) { IRON_FIELDS(f, keys, touch, pad); }
};

}  // namespace iron
