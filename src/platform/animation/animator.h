// An animation controller: a set of named states, one of them current.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/limb_pose.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"

namespace iron {

class FormMorph;
class PosedPart;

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

  /// Takes `part` among those it poses after every frame; a part joins when it first goes live.
  void add_part(PosedPart& part);

  void on_created() override;
  /// Poses its parts, unless nothing they are posed from changed since the last frame.
  void on_after_frame() override;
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

  std::vector<Ref<PosedPart>> parts_;
  // The live ones among them, gathered again whenever a part anywhere goes live, stops or goes.
  std::vector<PosedPart*> live_parts_;
  unsigned limbs_used_ = 0;  // a bit per limb some part of this character follows
  // The folding parts' morphs, each with the amount its parts were last posed at.
  std::vector<std::pair<Ref<FormMorph>, float>> morphs_;
  // What the parts were last posed from: the limbs' poses and the count of parts going live or
  // stopping in the scene. A still character's parts are then not visited at all.
  std::array<LimbPose, kLimbCount> shown_;
  std::uint64_t seen_part_changes_ = 0;
  bool parts_added_ = false;
};

}  // namespace iron
