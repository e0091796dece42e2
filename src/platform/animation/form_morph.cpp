/*
 * Moves an amount linearly between 0 and 1, worked out from the clock when asked for.
 */
#include "platform/animation/form_morph.h"

#include <algorithm>

#include "platform/runtime.h"

namespace iron {

void FormMorph::fold(bool into_other, double seconds) {
  const double now = runtime().clock().game_time();
  // Must come before the fields below change, since amount_at() reads them: reversing at 0.4
  // starts back from 0.4.
  from_ = amount_at(now);
  into_other_ = into_other;
  started_ = now;
  seconds_ = std::max(seconds, 1e-3);
}

float FormMorph::amount() const { return amount_at(runtime().clock().game_time()); }

float FormMorph::amount_at(double now) const {
  if (seconds_ <= 0) return 0.0f;
  const float t = static_cast<float>(std::clamp((now - started_) / seconds_, 0.0, 1.0));
  const float target = into_other_ ? 1.0f : 0.0f;
  return from_ + (target - from_) * t;
}

IRON_COMPONENT(FormMorph);

}  // namespace iron
