// A body part that takes its pose from the nearest Animator above it: every frame its local
// rotation and position are set from the animator's state and the time in that state, so arms,
// legs, torso and head show what the character is doing. Plain object transforms: headless runs
// pose exactly like the window does, and the part needs no collider (physics never sees it).
// A part with a fold also goes where it belongs in its character's other form (a robot's car)
// as a FormMorph above it folds.
#pragma once

#include <optional>
#include <string>

#include "platform/animation/limb_pose.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace iron {

class Animator;
class FormMorph;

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
  /// The rest transform, the limb and the animator and morph above, taken at the first pose.
  void take_rest();

  bool rest_taken_ = false;
  Vec3 rest_position_{0.0f};
  Quat rest_rotation_ = kIdentityRotation;
  Vec3 rest_scale_{1.0f};
  std::optional<Limb> limb_;
  Quat fold_turn_ = kIdentityRotation;
  Ref<Animator> animator_;
  Ref<FormMorph> morph_;
  // What the part was last posed from: a still character leaves its parts alone.
  std::optional<LimbPose> posed_from_;
  float folded_ = 0.0f;
};

}  // namespace iron
