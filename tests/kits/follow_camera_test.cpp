// The hero camera: behind and above its target from the first frame, turned about it by the
// camera stick, following it as it moves; over the shoulder, and in a fight pulled back, raised
// and turned to frame the nearest living enemy.
#include <gtest/gtest.h>

#include <cmath>

#include "kits/character/follow_camera.h"
#include "platform/ui/controls.h"
#include "support/test_game.h"

namespace {

const char* kStage = R"({"objects": [
  {"name": "Robot", "position": [4, 0, 2], "rotation": [0, 90, 0]},
  {"name": "joy2", "tag": "joy2", "components": [{"type": "Joystick"}]},
  {"name": "Camera", "components": [{"type": "FollowCamera", "target": "Robot", "distance": 10, "height": 3,
     "turnSpeed": 90, "shoulder": 0}]}
]})";

struct Camera : ::testing::Test {
  testing_support::TestGame g{{{"Stage", kStage}}};
  iron::Vec3 offset() { return g.object("Camera").position() - g.object("Robot").position(); }
};

TEST_F(Camera, StartsBehindTheTargetsHeadingAndLooksAtIt) {
  g.frames(1);
  EXPECT_NEAR(offset().x, -10.0f, 1e-3f) << "the robot faces +x";
  EXPECT_NEAR(offset().y, 3.0f, 1e-3f);
  EXPECT_NEAR(offset().z, 0.0f, 1e-3f);
  const iron::Vec3 f = g.object("Camera").forward();
  EXPECT_GT(f.x, 0.9f);
  EXPECT_LT(f.y, 0.0f) << "tilted down towards the robot";
}

TEST_F(Camera, TheStickTurnsItAroundAndItFollows) {
  g.frames(1);
  g.get<iron::Joystick>("joy2").set_axis(1, 0);
  g.frames(60);  // one second at 90° a second
  g.get<iron::Joystick>("joy2").set_axis(0, 0);
  g.frames(1);
  EXPECT_NEAR(offset().x, 0.0f, 0.3f);
  EXPECT_NEAR(offset().z, 10.0f, 0.3f) << "a quarter turn: now behind a south-facing view";
  g.object("Robot").set_position({-20, 5, 7});
  g.frames(1);
  EXPECT_NEAR(std::hypot(offset().x, offset().z), 10.0f, 1e-3f);
  EXPECT_NEAR(offset().y, 3.0f, 1e-3f);
}

// The robot faces +z; three enemies stand ahead and to its left, one dead one close on its right.
const char* kFight = R"({"objects": [
  {"name": "Robot", "position": [0, 0, 0]},
  {"name": "Near", "tag": "Enemy", "position": [-4, 0, 6], "components": [{"type": "EnemyAI"}]},
  {"name": "Mid", "tag": "Enemy", "position": [-6, 0, 8], "components": [{"type": "EnemyAI"}]},
  {"name": "Far", "tag": "Enemy", "position": [-2, 0, 10], "components": [{"type": "EnemyAI"}]},
  {"name": "Dead", "tag": "Enemy", "position": [3, 0, 2], "components": [{"type": "EnemyAI", "health": 0}]},
  {"name": "Camera", "components": [{"type": "FollowCamera", "target": "Robot", "distance": 9, "height": 4,
     "shoulder": 1.5, "crowdRadius": 14, "pullBack": 5, "rise": 3}]}
]})";

TEST(CameraInAFight, PullsBackRisesAndFramesTheNearestLivingEnemyOverTheShoulder) {
  testing_support::TestGame g{{{"Stage", kFight}}};
  g.frames(1);
  for (const char* name : {"Near", "Mid", "Far"}) g.object(name).set_active(false);
  g.seconds(3);
  const iron::Vec3 calm = g.object("Camera").position();
  EXPECT_NEAR(calm.x, 1.5f, 0.05f) << "over the right shoulder";
  EXPECT_NEAR(calm.z, -9.0f, 0.05f);
  EXPECT_NEAR(calm.y, 4.0f, 0.05f) << "the dead enemy nearby doesn't count";
  const float calm_turn = g.object("Camera").forward().x;

  for (const char* name : {"Near", "Mid", "Far"}) g.object(name).set_active(true);
  g.seconds(3);
  const iron::Vec3 fight = g.object("Camera").position();
  EXPECT_NEAR(fight.z, -14.0f, 0.1f) << "three close enemies: fully pulled back";
  EXPECT_NEAR(fight.y, 7.0f, 0.1f) << "and raised";
  EXPECT_LT(g.object("Camera").forward().x, calm_turn - 0.05f) << "turned towards the enemy on the left";
}

}  // namespace
