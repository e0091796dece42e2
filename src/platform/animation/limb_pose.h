// Where each limb of a character is in each animation state: a small table of turns and swings,
// so arms, legs, torso and head show what the character is doing without any animation data.
#pragma once

#include <optional>
#include <string_view>

#include "platform/math.h"

namespace iron {

enum class Limb { kArmLeft, kArmRight, kLegLeft, kLegRight, kTorso, kHead };
inline constexpr int kLimbCount = 6;

/// "arm_l", "arm_r", "leg_l", "leg_r", "torso", "head"; nothing for any other name.
std::optional<Limb> limb_named(std::string_view name);

/// Where a limb is at a moment of a state: the whole body's turn and shift about the character's
/// feet, and the limb's own turn about its joint.
struct LimbPose {
  Quat body = kIdentityRotation;
  Vec3 body_shift{0.0f};  ///< metres, in the character's space
  Quat limb = kIdentityRotation;
  bool operator==(const LimbPose&) const = default;
};

/// One state's entry in the table; unknown states have idle's.
struct StatePose;
const StatePose& state_pose(std::string_view state);

/// The pose of `limb` `seconds_in_state` after `state` began.
LimbPose limb_pose(const StatePose& state, Limb limb, double seconds_in_state);
inline LimbPose limb_pose(std::string_view state, Limb limb, double seconds_in_state) {
  return limb_pose(state_pose(state), limb, seconds_in_state);
}

/// How far a part of `limb` has folded when its character's morph is at `amount` (0 … 1): the
/// legs go first and the head last, each easing in and out, so the change reads as a sequence of
/// parts folding away rather than one stretch.
float limb_fold(Limb limb, float amount);

}  // namespace iron
