/*
 * Scales a push longer than 1 back to the unit circle, so (3, 4) becomes (0.6, 0.8), and centres
 * on release.
 */
#include "platform/ui/controls.h"

#include <cmath>

namespace iron {

void Joystick::set_axis(float x, float y) {
  const float length = std::hypot(x, y);
  const float scale = length > 1.0f ? 1.0f / length : 1.0f;
  x_ = x * scale;
  y_ = y * scale;
}

void Joystick::on_press(bool down) {
  if (!down) set_axis(0, 0);
}


IRON_COMPONENT(Joystick);
IRON_COMPONENT(HoldButton);

}  // namespace iron
