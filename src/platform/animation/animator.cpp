#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/runtime.h"

namespace iron {

void Animator::play(const std::string& state) {
  if (std::find(states.begin(), states.end(), state) == states.end()) {
    runtime().log("animation state '" + state + "' not found on " + object().path());
    return;
  }
  current_ = state;
  started_at_ = runtime().clock().game_time();
}

double Animator::state_time() const { return runtime().clock().game_time() - started_at_; }

void Animator::on_created() {
  if (current_.empty() && !states.empty()) current_ = states.front();
}

void Animator::declare(Fields<Animator>& f) { IRON_FIELDS(f, states); }
IRON_COMPONENT(Animator);

}  // namespace iron
