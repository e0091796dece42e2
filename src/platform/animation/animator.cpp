/*
 * Keeps the current state and its start time, and samples each limb's pose on demand, at most once
 * per moment of game time.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/runtime.h"

namespace iron {

void Animator::play(const std::string& state) {
  if (std::find(states.begin(), states.end(), state) == states.end()) {
    runtime().log("animation state '" + state + "' not found on " + object().path());
    return;
  }
  set_current(state);
  started_at_ = runtime().clock().game_time();
}

void Animator::set_current(const std::string& state) {
  current_ = state;
  pose_table_ = &state_pose(state);
  // Cached poses belong to the old state, and a play() within a frame doesn't change the game time
  // that would otherwise discard them.
  posed_ = 0;
}

double Animator::state_time() const { return runtime().clock().game_time() - started_at_; }

const LimbPose& Animator::pose_now(Limb limb) const {
  const double now = runtime().clock().game_time();
  if (now != posed_at_) {
    posed_at_ = now;
    posed_ = 0;
  }
  const auto i = static_cast<unsigned>(limb);
  // Bit i marks poses_[i] as valid: after the torso (4), posed_ holds 16.
  if (!(posed_ & (1u << i))) {
    poses_[i] = limb_pose(*pose_table_, limb, now - started_at_);
    posed_ |= 1u << i;
  }
  return poses_[i];
}

void Animator::on_created() {
  if (current_.empty() && !states.empty()) set_current(states.front());
}

void Animator::declare(Fields<Animator>& f) { IRON_FIELDS(f, states); }
IRON_COMPONENT(Animator);

}  // namespace iron
