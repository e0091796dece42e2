/*
 * Turns the animator's limb pose and the morph's amount into this part's local transform at the
 * end of a frame. The rest transform is stored once, and each pose is built from it rather than
 * from the last result, so turns don't pile up.
 */
#include "platform/animation/posed_part.h"

#include "platform/animation/animator.h"
#include "platform/animation/form_morph.h"
#include "platform/scene_object.h"

namespace iron {

void PosedPart::declare(Fields<PosedPart>& f) {
  IRON_FIELDS(f, limb, pivot)
      .field("foldPosition", &PosedPart::fold_position)
      .field("foldRotation", &PosedPart::fold_rotation)
      .field("foldScale", &PosedPart::fold_scale);
}

void PosedPart::take_rest() {
  rest_position_ = object().local_position();
  rest_rotation_ = object().local_rotation();
  rest_scale_ = object().local_scale();
  limb_ = limb_named(limb);
  fold_turn_ = quat_from_euler_degrees(fold_rotation);
  rest_taken_ = true;
}

void PosedPart::on_after_frame() {
  if (!rest_taken_) take_rest();
  const SceneObject* owner = object().parent();
  // Looked up once: a character's parts stay under it.
  if (!animator_ && owner)
    if (Animator* a = owner->get_in_parents<Animator>()) animator_ = a->ref<Animator>();
  if (!limb_ || !animator_) return;
  // Until a morph is found, a folding part looks again each frame.
  if (!morph_ && fold_scale.x > 0)
    if (FormMorph* m = owner->get_in_parents<FormMorph>()) morph_ = m->ref<FormMorph>();
  const LimbPose& pose = animator_->pose_now(*limb_);
  const float f = morph_ && fold_scale.x > 0 ? limb_fold(*limb_, morph_->amount()) : 0.0f;
  // posed_from_ starts empty, so the first pose is always written.
  if (posed_from_ == pose && folded_ == f) return;
  posed_from_ = pose;
  folded_ = f;
  Quat rotation = pose.body * pose.limb * rest_rotation_;
  // Turns about the joint first, then about the feet. A part 0.3 below its pivot, with the limb
  // turned 90° about x, goes from offset (0, -0.3, 0) to (0, 0, -0.3).
  Vec3 position = pose.body_shift + pose.body * (pivot + pose.limb * (rest_position_ - pivot));
  Vec3 scale = rest_scale_;
  if (f > 0) {
    rotation = glm::slerp(rotation, fold_turn_, f);
    position = glm::mix(position, fold_position, f);
    scale = glm::mix(rest_scale_, fold_scale, f);
  }
  object().set_local_transform(position, rotation, scale);
}

IRON_COMPONENT(PosedPart);

}  // namespace iron
