// The hero camera: behind and above its target from the first frame, turned about it by the
// camera stick, and following it as it moves.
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
     "turnSpeed": 90}]}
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

}  // namespace
