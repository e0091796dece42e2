// Procedural poses: body parts follow their character's animation state as plain transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/form_morph.h"
#include "platform/animation/posed_part.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

const char* const kLimbs[] = {"arm_l", "arm_r", "leg_l", "leg_r", "torso", "head"};

// Two characters built alike: one whose animator knows every state, one whose only state is a name
// the pose table has never heard of. Arms hang from the shoulders, legs from the hips.
std::string character(const std::string& name, const std::string& states, float x) {
  auto limb = [](const char* which, const char* position, const char* pivot) {
    return std::string(R"({"name": ")") + which + R"(", "position": )" + position +
           R"(, "components": [{"type": "PosedPart", "limb": ")" + which + R"(", "pivot": )" + pivot + "}]}";
  };
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "components": [{"type": "Animator", "states": )" + states + R"(}], "children": [)" +
         limb("arm_l", "[-1, 2.1, 0]", "[-1, 2.7, 0]") + ", " + limb("arm_r", "[1, 2.1, 0]", "[1, 2.7, 0]") + ", " +
         limb("leg_l", "[-0.25, 0.8, 0]", "[-0.25, 1.6, 0]") + ", " +
         limb("leg_r", "[0.25, 0.8, 0]", "[0.25, 1.6, 0]") + ", " + limb("torso", "[0, 2.2, 0]", "[0, 1.75, 0]") +
         ", " + limb("head", "[0, 3.5, 0]", "[0, 3.2, 0]") + "]}";
}

const std::string kStates = R"(["idle", "walk", "run", "fly", "attack", "hit", "death", "Victory11",
  "Giant2HandSlamSwing", "Giant2HandGrab", "SpecialAttackPower", "KB_Projectile_3"])";

class Poses : public testing::Test {
 protected:
  TestGame g{{{"Play", R"({"objects": [)" + character("Hero", kStates, 0) + ", " +
                           character("Stranger", R"(["moonwalk"])", 10) + "]}"}}};

  void seconds(double s) {
    for (int i = 0; i < std::lround(s * 60); ++i) g.runtime().run_frame(1.0 / 60);
  }
  iron::SceneObject& part(const char* limb, const char* owner = "Hero") {
    return *g.scene().find(std::string(owner) + "/" + limb);
  }
  /// Where a hanging limb's far end points, in the world.
  iron::Vec3 down_of(const char* limb) { return part(limb).rotation() * iron::Vec3{0, -1, 0}; }
  struct Snapshot {
    std::vector<iron::Quat> rotations;
    std::vector<iron::Vec3> positions;
  };
  Snapshot snapshot(const char* owner = "Hero") {
    Snapshot s;
    for (const char* limb : kLimbs) {
      s.rotations.push_back(part(limb, owner).local_rotation());
      s.positions.push_back(part(limb, owner).local_position());
    }
    return s;
  }
  /// Largest turn, in degrees, between the same limb in two snapshots.
  static float largest_turn(const Snapshot& a, const Snapshot& b) {
    float most = 0;
    for (size_t i = 0; i < a.rotations.size(); ++i) {
      const float d = std::abs(glm::dot(a.rotations[i], b.rotations[i]));
      most = std::max(most, glm::degrees(2 * std::acos(std::min(1.0f, d))));
    }
    return most;
  }
  void play(const char* state) { g.get<iron::Animator>("Hero").play(state); }
};

TEST_F(Poses, VictoryRaisesBothArmsWhereIdleLetsThemHang) {
  seconds(0.5);
  for (const char* arm : {"arm_l", "arm_r"}) EXPECT_LT(down_of(arm).y, -0.9f) << arm << " hangs when idle";
  const Snapshot idle = snapshot();
  play("Victory11");
  seconds(1.0);
  for (const char* arm : {"arm_l", "arm_r"}) {
    EXPECT_GT(down_of(arm).y, 0.8f) << arm << " points up";
    EXPECT_GT(part(arm).position().y, 2.7f) << arm << " is above its shoulder";
  }
  EXPECT_LT(part("arm_l").position().x, 0.0f) << "the left arm stays on the left";
  EXPECT_GT(largest_turn(idle, snapshot()), 90.0f);
}

TEST_F(Poses, APartSwitchedOffMissesThePoseAndTakesItWhenBackOn) {
  seconds(0.5);
  const iron::Vec3 hanging = down_of("arm_l");
  // Both ways of leaving play: the part switched off, and its object made inactive.
  auto& arm_l = part("arm_l");
  auto& arm_r = part("arm_r");
  arm_l.get<iron::PosedPart>()->set_enabled(false);
  arm_r.set_active(false);
  play("Victory11");
  seconds(1.0);
  EXPECT_EQ(down_of("arm_l"), hanging) << "a switched-off part is left alone";
  // Back on while the character holds its pose: nothing else changes, yet both must catch up.
  arm_l.get<iron::PosedPart>()->set_enabled(true);
  arm_r.set_active(true);
  seconds(0.1);
  for (const char* arm : {"arm_l", "arm_r"}) EXPECT_GT(down_of(arm).y, 0.8f) << arm << " points up";
}

TEST_F(Poses, EveryStateHasAPoseOfItsOwn) {
  // Compared at the same times in state, so the idle's own breathing can't pass for a difference.
  const std::vector<std::string> states = g.get<iron::Animator>("Hero").states;
  for (const std::string& state : states) {
    if (state == "idle") continue;
    SCOPED_TRACE(state);
    for (double at : {0.3, 0.9}) {
      play("idle");
      seconds(at);
      const Snapshot idle = snapshot();
      play(state.c_str());
      seconds(at);
      EXPECT_GT(largest_turn(idle, snapshot()), 10.0f) << at << " s in";
    }
  }
}

TEST_F(Poses, UnknownStatesPoseAsIdle) {
  for (double t : {0.0, 0.37, 1.5, 4.2})
    for (const char* name : kLimbs) {
      const iron::Limb limb = *iron::limb_named(name);
      const iron::LimbPose a = iron::limb_pose("moonwalk", limb, t), b = iron::limb_pose("idle", limb, t);
      EXPECT_EQ(a.limb, b.limb) << name << " at " << t;
      EXPECT_EQ(a.body, b.body) << name << " at " << t;
    }
  // The stranger's animator sits in its only, unknown state from the start, like the hero in idle.
  seconds(0.7);
  const Snapshot hero = snapshot(), stranger = snapshot("Stranger");
  EXPECT_LT(largest_turn(hero, stranger), 0.01f);
  EXPECT_GT(largest_turn(hero, Snapshot{std::vector<iron::Quat>(6, iron::kIdentityRotation), {}}), 0.5f)
      << "idle itself moves, so the match above means something";
  EXPECT_FALSE(iron::limb_named("tail").has_value());
}

TEST_F(Poses, DeathLaysTheBodyDownAboveTheGround) {
  play("death");
  seconds(1.5);
  const iron::Vec3 up = part("torso").rotation() * iron::Vec3{0, 1, 0};
  EXPECT_LT(std::abs(up.y), 0.2f) << "the torso lies flat";
  for (const char* limb : kLimbs) EXPECT_GT(part(limb).position().y, 0.0f) << limb << " stays above the ground";
  EXPECT_LT(part("head").position().y, 1.0f);
}

TEST_F(Poses, WalkingSwingsTheLegsOppositeWays) {
  play("walk");
  seconds(0.25);  // a quarter of a stride: the swing at its widest
  const float left = down_of("leg_l").z, right = down_of("leg_r").z;
  EXPECT_GT(std::abs(left), 0.3f);
  EXPECT_LT(left * right, 0.0f) << "one leg ahead, the other behind";
  EXPECT_LT(down_of("arm_l").z * left, 0.0f) << "each arm swings against its own side's leg";
}


// A character whose arm folds to a wheel-like place in front of it and back again.
const char* kFolding = R"({"objects": [{"name": "Robot", "components": [
  {"type": "Animator", "states": ["idle"]}, {"type": "FormMorph"}], "children": [
  {"name": "Arm", "position": [1, 2, 0], "components": [{"type": "PosedPart", "limb": "arm_r", "pivot": [1, 2.7, 0],
     "foldPosition": [1, 0.2, 1.5], "foldRotation": [0, 0, 90], "foldScale": [2, 0.5, 2]}]},
  {"name": "Head", "position": [0, 3.5, 0], "components": [{"type": "PosedPart", "limb": "head", "pivot": [0, 3.2, 0]}]}
]}]})";

TEST(Folding, PartsSlideTurnAndStretchIntoTheOtherFormAndBack) {
  TestGame g{{{"Play", kFolding}}};
  g.frames(1);
  auto& arm = g.object("Robot/Arm");
  auto& morph = g.get<iron::FormMorph>("Robot");
  const iron::Vec3 head = g.object("Robot/Head").local_position();
  EXPECT_NEAR(glm::distance(arm.local_position(), iron::Vec3(1, 2, 0)), 0.0f, 0.1f) << "unfolded: the arm hangs";

  morph.fold(true, 1.0);
  g.seconds(0.5);
  const float half = glm::distance(arm.local_position(), iron::Vec3(1, 0.2f, 1.5f));
  EXPECT_GT(half, 0.1f) << "half-way the arm is on its way";
  EXPECT_LT(half, glm::distance(iron::Vec3(1, 2, 0), iron::Vec3(1, 0.2f, 1.5f)) - 0.1f);
  g.seconds(0.6);
  EXPECT_NEAR(glm::distance(arm.local_position(), iron::Vec3(1, 0.2f, 1.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(arm.local_scale().y, 0.5f, 1e-3f);
  EXPECT_NEAR(std::abs((arm.local_rotation() * iron::Vec3(1, 0, 0)).y), 1.0f, 1e-3f) << "turned a quarter";
  EXPECT_NEAR(glm::distance(g.object("Robot/Head").local_position(), head), 0.0f, 0.05f)
      << "a part without a fold stays with its pose";

  morph.fold(false, 0.8);
  g.seconds(0.9);
  EXPECT_NEAR(glm::distance(arm.local_position(), iron::Vec3(1, 2, 0)), 0.0f, 0.1f) << "unfolded again";
  EXPECT_NEAR(arm.local_scale().y, 1.0f, 1e-3f);
}

}  // namespace
