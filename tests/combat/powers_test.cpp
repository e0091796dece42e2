// Steered shots, the spinner, the two special powers with their wind-ups, the buttons by mission
// parity, and the height ceiling.
#include <gtest/gtest.h>

#include "combat/PlayAnimation.h"
#include "combat/Power_Handler.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/collider.h"
#include "support/test_game.h"

namespace {

using game::Power_Handler;
using testing_support::TestGame;

// Runs a small scene with a hero, two special powers and the markers that steer shots, and checks
// their timing by counting frames. Each test first starts the scene for a mission number, which
// decides the button on offer, then calls the power directly or places shots itself. Results are
// read back from the scene by object name, from the animator and sound sources, and from body
// velocities. Effects appear only after a wind-up and remove themselves later, so the number of
// frames stepped between checks matters.
const char* kPowers = R"({"templates": {
   "Ball": {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.2},
     {"type": "RigidBody", "mass": 2, "gravity": false}, {"type": "move_ball"}]},
   "Slam": {"name": "Slam"},
   "Cracks": {"name": "Cracks"}},
 "objects": [
  {"name": "Robot", "tag": "Player", "position": [3, 0, 4],
   "components": [{"type": "Animator", "states": ["idle", "SpecialAttackPower", "KB_Projectile_3"]}],
   "children": [
     {"name": "Feet", "tag": "particle_Obj_1", "position": [0, 0, 2]},
     {"name": "Hand", "tag": "particle_Obj_2"},
     {"name": "Aim", "tag": "paticle_location", "rotation": [0, 30, 0]}]},
  {"name": "Turret", "tag": "tank_direction", "position": [50, 0, 0]},
  {"name": "Power1", "active": false}, {"name": "Power2", "active": false},
  {"name": "Thud", "components": [{"type": "SoundSource", "length": 1}]},
  {"name": "Zap", "components": [{"type": "SoundSource", "length": 1}]},
  {"name": "Powers", "components": [{"type": "Power_Handler", "transformer": ["Robot"],
     "Power_btn_1": "Power1", "Power_btn_2": "Power2", "particle_Prefab_1": "Slam", "particle_Prefab_2": "Ball",
     "sound_power_1": "Thud", "sound_power_2": "Zap", "cracks_collider": "Cracks",
     "Projectile_position": [0.5, 2, 1], "Projectile_Rotation": [0, 90, 0]}]},
  {"name": "Dish", "components": [{"type": "object_rotate"}]},
  {"name": "Sign", "components": [{"type": "Animator", "states": ["idle", "blink"]},
     {"type": "PlayAnimation", "AnimationName": "blink"}]}
]})";

struct Powers : ::testing::Test {
  std::unique_ptr<TestGame> g;
  void start(int mission) {
    g = std::make_unique<TestGame>(testing_support::SceneTexts{{"Play", kPowers}});
    // The store belongs to the game, so the number can be written only once the game exists. The
    // scene is then loaded again so that its components start with the number in place.
    g->store().set_int("CurrentLevel", mission);
    g->runtime().load_scene_now("Play");
    g->frames(1);
  }
  Power_Handler& powers() { return g->get<Power_Handler>("Powers"); }
  bool on(const char* name) { return g->object(name).active_self(); }
  // A rotation and its negative are the same, hence the absolute value. The limit 0.9999 lets
  // through a difference of about 1.6°.
  void expect_close(iron::Quat a, iron::Quat b) { EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f); }
};

TEST_F(Powers, MissionParityChoosesTheButton) {
  const struct {
    int mission;
    bool slam, projectile;
  } cases[] = {{1, false, true}, {2, true, false}, {19, false, true}, {20, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mission);
    // Builds a new game for each row, so no button state carries over from the row before.
    start(c.mission);
    EXPECT_EQ(on("Power1"), c.slam);
    EXPECT_EQ(on("Power2"), c.projectile);
  }
}

TEST_F(Powers, SlamWindsUpHalfASecondThenLeavesEffectAndCracks) {
  start(2);
  powers().Power1();
  EXPECT_FALSE(on("Power1")) << "spent at the press";
  EXPECT_EQ(g->get<iron::Animator>("Robot").current(), "SpecialAttackPower");
  // 29 frames are just short of the wind-up; the 30th completes 30/60 = 0.5 s and brings sound,
  // effect and cracks together.
  g->frames(29);
  EXPECT_EQ(g->scene().count_named("Slam"), 0u);
  EXPECT_FALSE(g->get<iron::SoundSource>("Thud").playing());
  g->frames(1);
  EXPECT_TRUE(g->get<iron::SoundSource>("Thud").playing());
  iron::SceneObject* slam = g->scene().find("Slam");
  iron::SceneObject* cracks = g->scene().find("Cracks");
  ASSERT_TRUE(slam && cracks);
  // Feet sits 2 ahead of the robot at (3, 0, 4), so the effect belongs at (3, 0, 6). The cracks
  // use the robot's own position raised by 0.02, giving (3, 0.02, 4).
  EXPECT_LT(glm::distance(slam->position(), g->object("Robot/Feet").position()), 1e-4f);
  EXPECT_LT(glm::distance(cracks->position(), g->object("Robot").position() + iron::Vec3(0, 0.02f, 0)), 1e-5f);
  const iron::Quat flat = iron::quat_from_euler_degrees({90, 0, 0});
  expect_close(slam->rotation(), flat);
  expect_close(cracks->rotation(), flat);
  g->seconds(1.0);
  EXPECT_EQ(g->scene().count_named("Cracks"), 0u) << "cracks last 1 s";
  EXPECT_EQ(g->scene().count_named("Slam"), 1u);
  // 1 s and 2.05 s make 3.05 s since the effect appeared, just past its 3 s.
  g->seconds(2.05);
  EXPECT_EQ(g->scene().count_named("Slam"), 0u) << "the effect lasts 3 s";
}

TEST_F(Powers, ProjectileLaunchesAfterAWindUpAndFollowsTheAim) {
  start(1);
  powers().Power2();
  EXPECT_FALSE(on("Power2"));
  EXPECT_EQ(g->get<iron::Animator>("Robot").current(), "KB_Projectile_3");
  // The wind-up here is 18 frames, 18/60 = 0.3 s, so nothing may exist after 17.
  g->frames(17);
  EXPECT_EQ(g->scene().count_named("Ball"), 0u);
  g->frames(1);
  EXPECT_TRUE(g->get<iron::SoundSource>("Zap").playing());
  // The scene gives Hand no position or rotation, so these values show that the launch wrote the
  // handler's Projectile_position and Projectile_Rotation to it. Aim began at 30° and has been
  // reset to no rotation.
  EXPECT_EQ(g->object("Robot/Hand").local_position(), iron::Vec3(0.5f, 2, 1));
  expect_close(g->object("Robot/Hand").local_rotation(), iron::quat_from_euler_degrees({0, 90, 0}));
  expect_close(g->object("Robot/Aim").local_rotation(), iron::kIdentityRotation);
  iron::SceneObject* ball = g->scene().find("Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_LT(glm::distance(ball->position(), g->object("Robot/Hand").position()), 1e-4f);
  g->seconds(1.0);
  const iron::Vec3 v = ball->get<iron::RigidBody>()->velocity();
  EXPECT_GT(v.z, 5.0f) << "pushed along the aim, which is now the hero's forward (+z)";
  // Had the aim kept its 30°, half of the push would have gone sideways into x.
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  g->seconds(2.05);
  EXPECT_EQ(g->scene().count_named("Ball"), 0u) << "gone 3 s after launch";
}

TEST_F(Powers, ShotsInFlightFollowATurningMarker) {
  start(1);
  // Both shots are made straight from the template, without a wind-up. They stand 5 apart, far
  // more than their radius of 0.2, so they do not touch.
  iron::SceneObject* a = g->scene().instantiate(g->object("Powers").get<Power_Handler>()->particle_Prefab_2,
                                               {0, 5, 0}, iron::kIdentityRotation);
  iron::SceneObject* b = g->scene().instantiate(powers().particle_Prefab_2, {0, 5, 5}, iron::kIdentityRotation);
  ASSERT_TRUE(a && b);
  g->object("Robot/Aim").set_rotation(iron::kIdentityRotation);  // north
  g->seconds(1.0);
  const iron::Vec3 north = a->get<iron::RigidBody>()->velocity();
  // 45 N on 2 kg for each of 60 frames of one second: 45 / 2 × 60 × 0.02 = 27 m/s.
  EXPECT_NEAR(north.z, 27.0f, 1.5f);
  g->object("Robot/Aim").set_rotation(iron::quat_from_euler_degrees({0, 90, 0}));  // east
  g->frames(1);
  // One frame is enough for both shots to take on the marker's whole rotation.
  expect_close(a->rotation(), g->object("Robot/Aim").rotation());
  expect_close(b->rotation(), a->rotation());
  g->seconds(1.0);
  const iron::Vec3 later = a->get<iron::RigidBody>()->velocity();
  // Turning changes only where new speed is added, so the velocity ends near (27, 0, 27). The
  // single frame before this second adds another 45 / 2 × 0.02 = 0.45 m/s, within the tolerance.
  EXPECT_NEAR(later.z, north.z, 1.0f) << "keeps what it had";
  EXPECT_NEAR(later.x, 27.0f, 1.5f) << "and speeds up eastwards";
  // Exact equality holds because both shots received the same pushes in the same frames.
  EXPECT_EQ(b->get<iron::RigidBody>()->velocity().x, later.x);
}

TEST_F(Powers, TankShotsFollowTheirOwnMarkerWithTheirOwnForce) {
  start(1);
  // A quarter turn about y takes +z to +x, so three of them point the marker to -x, and the speed
  // below is negative.
  g->object("Turret").set_rotation(iron::quat_from_euler_degrees({0, 270, 0}));  // west
  load_scene_text(g->scene(), R"({"objects": [{"name": "TankBall", "template": "TankBall", "position": [0, 5, 0]}],
    "templates": {"TankBall": {"components": [{"type": "SphereCollider", "radius": 0.2},
      {"type": "RigidBody", "mass": 2, "gravity": false}, {"type": "Tank_Move_Ball"}]}}})", "shot");
  iron::SceneObject* shot = g->scene().find("TankBall");
  ASSERT_NE(shot, nullptr);
  g->seconds(1.0);
  // 40 / 2 × 60 × 0.02 = 24 m/s.
  EXPECT_NEAR(shot->get<iron::RigidBody>()->velocity().x, -24.0f, 1.5f) << "40 N on 2 kg over one second";
  g->scene().destroy(g->object("Turret"));
  g->frames(3);  // the last push reaches the body at the next physics step
  const iron::Vec3 v = shot->get<iron::RigidBody>()->velocity();
  g->seconds(0.5);
  // Gravity is off for this shot, so an unchanged velocity means that nothing pushes it any more.
  EXPECT_EQ(shot->get<iron::RigidBody>()->velocity(), v) << "no marker left to find, no push";
}

TEST_F(Powers, HeightCeilingAtHundred) {
  start(1);
  const struct {
    // Exactly 100 is allowed, anything above comes down to 100, and 99 shows that a lower height
    // is not raised. The x and z values must come through unchanged.
    float y, want;
  } cases[] = {{100.0f, 100.0f}, {100.5f, 100.0f}, {250.0f, 100.0f}, {99.0f, 99.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    g->object("Robot").set_position({7, c.y, -2});
    g->frames(1);
    EXPECT_EQ(g->object("Robot").position(), iron::Vec3(7, c.want, -2));
  }
}

TEST_F(Powers, SpinnerAndReplayedAnimation) {
  start(1);
  const iron::Quat before = g->object("Dish").rotation();
  // 30 frames of 1/30 s make one second at half the usual frame rate. A fixed turn per frame tuned
  // for 60 frames would reach only 25° here.
  g->frames(30, 1.0 / 30);
  // Multiplying by the inverse of the earlier rotation leaves just the turn made since. The angle
  // has no sign, so the direction is checked separately below.
  const float turned = glm::degrees(glm::angle(g->object("Dish").rotation() * glm::inverse(before)));
  EXPECT_NEAR(turned, 50.0f, 0.05f) << "50° a second whatever the frame rate";
  const iron::Vec3 f = g->object("Dish").forward();
  EXPECT_LT(f.x, 0.0f) << "clockwise seen from above: +z turns towards -x";
  auto& sign = g->get<iron::Animator>("Sign");
  EXPECT_EQ(sign.current(), "blink");
  g->seconds(3.0);
  EXPECT_GT(sign.state_time(), 3.5) << "4 s in: not replayed yet";
  g->seconds(1.1);
  EXPECT_LT(sign.state_time(), 0.5) << "replayed at 5 s";
  // Brings the time to about 10.1 s, shortly after the second replay at 10 s, so the state time is
  // small again.
  g->seconds(5.0);
  EXPECT_LT(sign.state_time(), 0.5) << "and again";
}

}  // namespace
