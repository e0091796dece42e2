// A body part that takes its pose from the nearest Animator above it: every frame its local
// rotation and position are set from the animator's state and the time in that state, so arms,
// legs, torso and head show what the character is doing. Plain object transforms: headless runs
// pose exactly like the window does, and the part needs no collider (physics never sees it).
// A part with a fold also goes where it belongs in its character's other form (a robot's car)
// as a FormMorph above it folds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace iron {

enum class Limb { kArmLeft, kArmRight, kLegLeft, kLegRight, kTorso, kHead };
inline constexpr int kLimbCount = 6;

/// "arm_l", "arm_r", "leg_l", "leg_r", "torso", "head"; nothing for any other name.
std::optional<Limb> limb_named(std::string_view name);

/// Where a limb is at a moment of a state: the whole body's turn and shift about the character's
/// feet, and the limb's own turn about its joint. Unknown states pose as "idle".
struct LimbPose {
  Quat body = kIdentityRotation;
  Vec3 body_shift{0.0f};  ///< metres, in the character's space
  Quat limb = kIdentityRotation;
};
LimbPose limb_pose(std::string_view state, Limb limb, double seconds_in_state);

class PosedPart : public Component {
 public:
  /// Which limb this part belongs to; a name limb_named doesn't know leaves the part still.
  std::string limb = "torso";
  /// The joint the limb turns about, in the parent's space (shoulder, hip, neck, waist).
  Vec3 pivot{0.0f};
  /// Where the part ends when fully folded, in the parent's space: position, rotation (Euler
  /// degrees) and scale. A zero scale (the default) means the part doesn't fold.
  Vec3 fold_position{0.0f};
  Vec3 fold_rotation{0.0f};
  Vec3 fold_scale{0.0f};

  static void declare(Fields<PosedPart>& f);
  void on_after_frame() override;

 private:
  bool rest_taken_ = false;
  Vec3 rest_position_{0.0f};
  Quat rest_rotation_ = kIdentityRotation;
  Vec3 rest_scale_{1.0f};
};

/// How far a part of `limb` has folded when its character's morph is at `amount` (0 … 1): the
/// legs go first and the head last, each easing in and out, so the change reads as a sequence of
/// parts folding away rather than one stretch.
float limb_fold(Limb limb, float amount);

}  // namespace iron
