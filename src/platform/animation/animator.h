// An animation controller: a set of named states, one of them current.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/animation/limb_pose.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class Animator final : public Component {
 public:
  /// The states this controller has (from the scene data); the first is the start state.
  std::vector<std::string> states;

  /// Switches to `state` and restarts it. A name that isn't one of `states` is logged and ignored.
  void play(const std::string& state);
  const std::string& current() const { return current_; }
  /// Game seconds since the current state (re)started.
  double state_time() const;
  /// Where `limb` is now in the current state: worked out once per moment of game time for all
  /// of the character's parts.
  const LimbPose& pose_now(Limb limb) const;

  void on_created() override;
  static void declare(Fields<Animator>& f);

 private:
  void set_current(const std::string& state);

  std::string current_;
  const StatePose* pose_table_ = &state_pose({});  // the current state's entry, found once per state
  double started_at_ = 0.0;
  // The limbs' poses at the game time `posed_at_`, those whose bit is in `posed_`.
  mutable std::array<LimbPose, kLimbCount> poses_;
  mutable double posed_at_ = -1.0;
  mutable unsigned posed_ = 0;
};

}  // namespace iron
