/*
 * Shows or hides its object and, if set to, holds the clock's time scale down until closed.
 */
#include "platform/ui/panel_switch.h"

#include <algorithm>

#include "platform/runtime.h"
#include "platform/scene_object.h"

namespace iron {

IRON_COMPONENT(PanelSwitch);

void PanelSwitch::Open() {
  object().set_active(true);
  // A second Open must not save the held scale as the one to give back.
  if (!pauses_play || holding_) return;
  FrameClock& clock = runtime().clock();
  resumed_scale_ = clock.time_scale();
  clock.set_time_scale(std::min(resumed_scale_, FrameClock::kPausedScale));
  holding_ = true;
}

void PanelSwitch::Close() {
  object().set_active(false);
  if (!holding_) return;
  runtime().clock().set_time_scale(resumed_scale_);
  holding_ = false;
}

}  // namespace iron
