// On-screen controls that hold a state between frames: a joystick's deflection and a button that
// is held down. Their state is what a player's finger does; the script console sets it headless.
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace iron {

/// A thumb stick: x to the right, y up (forward), each -1 … 1, total length at most 1.
class Joystick final : public Component {
 public:
  float x() const { return x_; }
  float y() const { return y_; }
  /// Clamps to the unit circle; (0, 0) is released.
  void set_axis(float x, float y);
  void on_press(bool down) override;

 private:
  float x_ = 0.0f;
  float y_ = 0.0f;
};

/// A button read while it is held (sprint, gas, brake, fly up, fly down).
class HoldButton final : public Component {
 public:
  /// Down and on a live object.
  bool held() const { return held_ && is_live(); }
  void set_held(bool down) { held_ = down; }
  void on_press(bool down) override { held_ = down; }

 private:
  bool held_ = false;
};

}  // namespace iron
