#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/animation/form_morph.h"
#include "platform/animation/posed_part.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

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
  if (!(posed_ & (1u << i))) {
    poses_[i] = limb_pose(*pose_table_, limb, now - started_at_);
    posed_ |= 1u << i;
  }
  return poses_[i];
}

void Animator::add_part(PosedPart& part) {
  parts_.push_back(part.ref<PosedPart>());
  parts_added_ = true;
  limbs_used_ |= 1u << static_cast<unsigned>(*part.limb_);
  if (FormMorph* morph = part.morph_.get())
    if (std::none_of(morphs_.begin(), morphs_.end(), [&](const auto& m) { return m.first.get() == morph; }))
      morphs_.emplace_back(morph->ref<FormMorph>(), -1.0f);
}

void Animator::on_after_frame() {
  const std::uint64_t part_changes = scene().live_changes<PosedPart>();
  bool changed = false;
  if (parts_added_ || part_changes != seen_part_changes_) {
    parts_added_ = false;
    seen_part_changes_ = part_changes;
    std::erase_if(parts_, [](const Ref<PosedPart>& p) { return !p; });
    live_parts_.clear();
    for (const Ref<PosedPart>& part : parts_)
      if (part->is_live()) live_parts_.push_back(part.get());
    changed = true;
  }
  for (int i = 0; i < kLimbCount; ++i) {
    if (!(limbs_used_ & (1u << i))) continue;
    const LimbPose& pose = pose_now(static_cast<Limb>(i));
    if (shown_[i] == pose) continue;
    shown_[i] = pose;
    changed = true;
  }
  for (auto& [morph, amount] : morphs_) {
    const float now = morph ? morph->amount() : -1.0f;
    if (now == amount) continue;
    amount = now;
    changed = true;
  }
  if (!changed) return;
  for (PosedPart* part : live_parts_)
    if (part->object().alive()) part->pose(*this);
}

void Animator::on_created() {
  if (current_.empty() && !states.empty()) set_current(states.front());
}

void Animator::declare(Fields<Animator>& f) { IRON_FIELDS(f, states); }
IRON_COMPONENT(Animator);

}  // namespace iron
