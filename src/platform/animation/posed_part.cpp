#include "platform/animation/posed_part.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/animation/animator.h"
#include "platform/animation/form_morph.h"
#include "platform/scene_object.h"

namespace iron {

namespace {

// Degrees: +x tips a limb's far end forward (a hanging arm or leg swings back, the torso and head
// lean forward); -z swings a hanging limb to the character's left.
struct Curve {
  Vec3 base{0.0f};   ///< held once the state has settled
  Vec3 swing{0.0f};  ///< amplitude of the sine on top
  float phase = 0;   ///< turns, 0 … 1
};

struct StatePose {
  std::string_view state;
  float hz;      ///< swings per second
  float settle;  ///< seconds to move from the rest pose into `base`; 0: at once
  Vec3 body;     ///< the whole body's turn about the feet, degrees
  Vec3 shift;    ///< the whole body's shift, metres
  std::array<Curve, kLimbCount> limbs;  ///< arm_l, arm_r, leg_l, leg_r, torso, head
};

constexpr Vec3 kNone{0.0f};

// The first entry is the fallback for states this table doesn't know.
const StatePose kPoses[] = {
    {"idle", 0.5f, 0, kNone, kNone,
     {{{{}, {0, 0, 3}}, {{}, {0, 0, 3}, 0.5f}, {}, {}, {{}, {1.5f, 0, 0}}, {}}}},
    {"walk", 1.0f, 0, kNone, kNone,
     {{{{}, {25, 0, 0}}, {{}, {25, 0, 0}, 0.5f}, {{}, {25, 0, 0}, 0.5f}, {{}, {25, 0, 0}}, {}, {}}}},
    {"run", 1.6f, 0.15f, {8, 0, 0}, kNone,
     {{{{-20, 0, 0}, {50, 0, 0}}, {{-20, 0, 0}, {50, 0, 0}, 0.5f}, {{}, {45, 0, 0}, 0.5f}, {{}, {45, 0, 0}},
       {}, {}}}},
    {"fly", 0.6f, 0.3f, {60, 0, 0}, kNone,
     {{{{0, 0, -15}, {0, 0, 5}}, {{-170, 0, 0}}, {{}, {6, 0, 0}}, {{}, {6, 0, 0}, 0.5f}, {}, {{-40, 0, 0}}}}},
    {"attack", 2.5f, 0.1f, kNone, kNone,
     {{{{-20, 0, 0}}, {{-70, 0, 0}, {50, 0, 0}}, {}, {}, {{0, 15, 0}, {0, 10, 0}}, {}}}},
    {"hit", 4.0f, 0.1f, {-12, 0, 0}, kNone,
     {{{{0, 0, -35}}, {{0, 0, 35}}, {}, {}, {{}, {0, 0, 4}}, {{-20, 0, 0}}}}},
    {"death", 0.0f, 0.6f, {-90, 0, 0}, {0, 0.5f, 0},
     {{{{0, 0, -70}}, {{0, 0, 70}}, {}, {}, {}, {{-10, 0, 0}}}}},
    {"Victory11", 1.5f, 0.25f, kNone, kNone,
     {{{{0, 0, -160}, {0, 0, 12}}, {{0, 0, 160}, {0, 0, 12}, 0.5f}, {{0, 0, -8}}, {{0, 0, 8}}, {}, {{-15, 0, 0}}}}},
    {"Giant2HandSlamSwing", 1.0f, 0.2f, kNone, kNone,
     {{{{-120, 0, 0}, {60, 0, 0}}, {{-120, 0, 0}, {60, 0, 0}}, {}, {}, {{10, 0, 0}, {10, 0, 0}}, {}}}},
    {"Giant2HandGrab", 1.2f, 0.2f, kNone, kNone,
     {{{{-85, 0, 20}, {0, 0, 10}}, {{-85, 0, -20}, {0, 0, -10}}, {}, {}, {{15, 0, 0}}, {}}}},
    {"SpecialAttackPower", 2.0f, 0.3f, kNone, kNone,
     {{{{0, 0, -90}, {0, 0, 8}}, {{0, 0, 90}, {0, 0, -8}}, {{0, 0, -15}}, {{0, 0, 15}}, {}, {{-25, 0, 0}}}}},
    {"KB_Projectile_3", 1.5f, 0.15f, kNone, kNone,
     {{{{-90, 0, 0}, {8, 0, 0}}, {{-90, 0, 0}, {8, 0, 0}}, {{-20, 0, 0}}, {{20, 0, 0}}, {{0, -20, 0}}, {}}}},
};

const StatePose& pose_for(std::string_view state) {
  for (const auto& p : kPoses)
    if (p.state == state) return p;
  return kPoses[0];
}

}  // namespace

std::optional<Limb> limb_named(std::string_view name) {
  static constexpr std::pair<std::string_view, Limb> kNames[] = {
      {"arm_l", Limb::kArmLeft}, {"arm_r", Limb::kArmRight}, {"leg_l", Limb::kLegLeft},
      {"leg_r", Limb::kLegRight}, {"torso", Limb::kTorso},   {"head", Limb::kHead},
  };
  for (auto& [n, l] : kNames)
    if (n == name) return l;
  return std::nullopt;
}

LimbPose limb_pose(std::string_view state, Limb limb, double seconds_in_state) {
  const StatePose& p = pose_for(state);
  const double t = std::max(0.0, seconds_in_state);
  const float settled = p.settle > 0 ? static_cast<float>(std::min(1.0, t / p.settle)) : 1.0f;
  const Curve& c = p.limbs[static_cast<int>(limb)];
  const float wave = static_cast<float>(std::sin(2 * std::numbers::pi * (p.hz * t + c.phase)));
  return {quat_from_euler_degrees(p.body * settled), p.shift * settled,
          quat_from_euler_degrees(c.base * settled + c.swing * wave)};
}

float limb_fold(Limb limb, float amount) {
  // Start of each limb's share of the morph: legs, arms, torso, head.
  static constexpr float kStart[kLimbCount] = {0.15f, 0.15f, 0.0f, 0.0f, 0.3f, 0.4f};
  constexpr float kShare = 0.6f;
  const float t = std::clamp((amount - kStart[static_cast<int>(limb)]) / kShare, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void PosedPart::declare(Fields<PosedPart>& f) {
  IRON_FIELDS(f, limb, pivot)
      .field("foldPosition", &PosedPart::fold_position)
      .field("foldRotation", &PosedPart::fold_rotation)
      .field("foldScale", &PosedPart::fold_scale);
}

void PosedPart::on_after_frame() {
  if (!rest_taken_) {
    rest_position_ = object().local_position();
    rest_rotation_ = object().local_rotation();
    rest_scale_ = object().local_scale();
    rest_taken_ = true;
  }
  const auto which = limb_named(limb);
  const SceneObject* owner = object().parent();
  const Animator* animator = owner ? owner->get_in_parents<Animator>() : nullptr;
  if (!which || !animator) return;
  const LimbPose pose = limb_pose(animator->current(), *which, animator->state_time());
  Quat rotation = pose.body * pose.limb * rest_rotation_;
  Vec3 position = pose.body_shift + pose.body * (pivot + pose.limb * (rest_position_ - pivot));
  Vec3 scale = rest_scale_;
  const FormMorph* morph = fold_scale.x > 0 ? owner->get_in_parents<FormMorph>() : nullptr;
  if (const float f = morph ? limb_fold(*which, morph->amount()) : 0.0f; f > 0) {
    rotation = glm::slerp(rotation, quat_from_euler_degrees(fold_rotation), f);
    position = glm::mix(position, fold_position, f);
    scale = glm::mix(rest_scale_, fold_scale, f);
  }
  object().set_local_rotation(rotation);
  object().set_local_position(position);
  object().set_local_scale(scale);
}

IRON_COMPONENT(PosedPart);

}  // namespace iron
