#include "platform/animation/limb_pose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace iron {

// Degrees: +x tips a limb's far end forward (a hanging arm or leg swings back, the torso and head
// lean forward); -z swings a hanging limb to the character's left.
struct LimbCurve {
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
  std::array<LimbCurve, kLimbCount> limbs;  ///< arm_l, arm_r, leg_l, leg_r, torso, head
};

namespace {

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

/// Each state's turns once it has settled, as quaternions: worked out once, not every frame.
struct SettledTurns {
  Quat body;
  std::array<Quat, kLimbCount> limbs;
};

const SettledTurns& settled_turns(const StatePose& p) {
  static const auto kTurns = [] {
    std::array<SettledTurns, std::size(kPoses)> turns;
    for (std::size_t i = 0; i < std::size(kPoses); ++i) {
      turns[i].body = quat_from_euler_degrees(kPoses[i].body);
      for (int l = 0; l < kLimbCount; ++l) turns[i].limbs[l] = quat_from_euler_degrees(kPoses[i].limbs[l].base);
    }
    return turns;
  }();
  return kTurns[&p - kPoses];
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

const StatePose& state_pose(std::string_view state) {
  for (const auto& p : kPoses)
    if (p.state == state) return p;
  return kPoses[0];
}

LimbPose limb_pose(const StatePose& p, Limb limb, double seconds_in_state) {
  const double t = std::max(0.0, seconds_in_state);
  const float settled = p.settle > 0 ? static_cast<float>(std::min(1.0, t / p.settle)) : 1.0f;
  const LimbCurve& c = p.limbs[static_cast<int>(limb)];
  const SettledTurns& turns = settled_turns(p);
  const bool still = settled == 1.0f && c.swing == kNone;
  LimbPose pose{settled == 1.0f ? turns.body : quat_from_euler_degrees(p.body * settled), p.shift * settled,
                turns.limbs[static_cast<int>(limb)]};
  if (!still) {
    const float wave = static_cast<float>(std::sin(2 * std::numbers::pi * (p.hz * t + c.phase)));
    pose.limb = quat_from_euler_degrees(c.base * settled + c.swing * wave);
  }
  return pose;
}

float limb_fold(Limb limb, float amount) {
  // Start of each limb's share of the morph: legs, arms, torso, head.
  static constexpr float kStart[kLimbCount] = {0.15f, 0.15f, 0.0f, 0.0f, 0.3f, 0.4f};
  constexpr float kShare = 0.6f;
  const float t = std::clamp((amount - kStart[static_cast<int>(limb)]) / kShare, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace iron
