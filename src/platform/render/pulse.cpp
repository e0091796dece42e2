/*
 * Scales its object by a sine wave around the scale found on the first frame.
 */
#include "platform/render/pulse.h"

#include <cmath>
#include <numbers>

#include "platform/runtime.h"

namespace iron {

void Pulse::declare(Fields<Pulse>& f) { IRON_FIELDS(f, amount, rate); }

void Pulse::on_frame() {
  if (!rest_taken_) {
    rest_scale_ = object().local_scale();
    rest_taken_ = true;
  }
  age_ += runtime().clock().delta();
  const double wave = std::sin(2 * std::numbers::pi * rate * age_);
  // Computed from the rest scale, so changes never accumulate; amount 0.2 swings between 0.8 and
  // 1.2 times it.
  object().set_local_scale(rest_scale_ * static_cast<float>(1.0 + amount * wave));
}

IRON_COMPONENT(Pulse);

}  // namespace iron
