// Switching between robot and car: the choreography and its second of game time, the anchor, the
// rotations, and the tank shot.
#include <gtest/gtest.h>

#include "combat/HeroCamera.h"
#include "combat/transform_control.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/ui/widgets.h"
#include "support/test_game.h"

namespace {

using game::transform_control;
using testing_support::TestGame;

// Two heroes; the anchor of each is a child of its robot body, so the anchor of the hero in play
// is the only active one.
const char* kForms = R"({"templates": {"Shot": {"name": "Shot", "tag": "E_Plane"}},
 "objects": [
  {"name": "Robot0", "tag": "Player", "active": true, "position": [5, 0, 7], "rotation": [0, 40, 0],
   "components": [{"type": "Animator", "states": ["idle", "Giant2HandSlamSwing", "Giant2HandGrab"]}],
   "children": [{"name": "Anchor", "tag": "car_position", "position": [0, 0.5, 2]}]},
  {"name": "Robot1", "tag": "Player", "active": false,
   "components": [{"type": "Animator", "states": ["idle", "Giant2HandSlamSwing", "Giant2HandGrab"]}],
   "children": [{"name": "Anchor", "tag": "car_position"}]},
  {"name": "Car0", "active": false, "children": [{"name": "Muzzle", "position": [0, 1, 3]}]},
  {"name": "Car1", "active": false, "children": [{"name": "Muzzle"}]},
  {"name": "RobotCam", "components": [{"type": "HeroCamera", "transformer": ["Robot0", "Robot1"]}]},
  {"name": "CarCam", "active": false},
  {"name": "RobotControls"},
  {"name": "CarControls", "active": false, "children": [
    {"name": "Fire", "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "CarButton", "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "RobotButton", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "joy1", "tag": "joy1", "components": [{"type": "Image"}]},
  {"name": "joy2", "tag": "joy2", "components": [{"type": "Image"}]},
  {"name": "Whoosh", "components": [{"type": "SoundSource", "length": 1}]},
  {"name": "Bang", "components": [{"type": "SoundSource", "length": 1}]},
  {"name": "Forms", "components": [{"type": "transform_control", "Hero_List": ["Robot0", "Robot1"],
     "hero_camera": "RobotCam", "hero_input": "RobotControls", "hero_button": "RobotButton",
     "car_List": ["Car0", "Car1"], "car_camera": "CarCam", "car_input": "CarControls", "car_button": "CarButton",
     "Fire_prefab": "Shot", "Fire_points": ["Car0/Muzzle", "Car1/Muzzle"], "fire_button": "CarControls/Fire", "fire_sound": "Bang",
     "sound_of_transform": "Whoosh"}]}
]})";

// gtest builds a new fixture for each test, so a switch made in one test can't leave its objects
// moved or hidden for the next.
struct Forms : ::testing::Test {
  TestGame g{{{"Play", kForms}}};
  transform_control& forms() { return g.get<transform_control>("Forms"); }
  bool on(const char* name) { return g.object(name).active_self(); }
  // False means that at least one of the two images is off, not necessarily both.
  bool joysticks_shown() {
    return g.get<iron::Image>("joy1").enabled() && g.get<iron::Image>("joy2").enabled();
  }
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. The limit of 0.9999 lets through a difference of about 1.6 degrees.
  void expect_close(iron::Quat a, iron::Quat b) { EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f); }
};

TEST_F(Forms, EmptyStoreUsesTheFirstHeroEverywhere) {
  // Nothing has written "CurrentItemInPlay", so the index falls back to 0 and one frame is enough
  // to fill these references.
  g.frames(1);
  EXPECT_EQ(forms().hero.get(), &g.object("Robot0"));
  EXPECT_EQ(forms().car.get(), &g.object("Car0"));
  EXPECT_EQ(forms().Fire_point.get(), &g.object("Car0/Muzzle"));
  EXPECT_EQ(g.get<game::HeroCamera>("RobotCam").target.get(), &g.object("Robot0"));
}

TEST_F(Forms, ToCarTakesOneSecondOfGameTimeWithNoSwitchButton) {
  g.seconds(0.2);  // the anchor is looked up 0.1 s after start
  // Stops the test here if the anchor wasn't found, as the place where the car should appear is
  // read from it next.
  ASSERT_EQ(forms().hero_car_position.get(), &g.object("Robot0/Anchor"));
  // Position and rotation are copied before the switch. The anchor is a child of the robot, which
  // ends up at the origin, so reading it afterwards would give a different place.
  const iron::Vec3 anchor = g.object("Robot0/Anchor").position();
  const iron::Quat turn = g.object("Robot0/Anchor").rotation();
  forms().transfor_car();
  EXPECT_FALSE(on("CarButton"));
  EXPECT_FALSE(on("RobotControls"));
  EXPECT_FALSE(joysticks_shown());
  EXPECT_TRUE(g.get<iron::SoundSource>("Whoosh").playing());
  EXPECT_EQ(g.get<iron::Animator>("Robot0").current(), "Giant2HandSlamSwing");
  // The switch must still be pending after 59 of the 60 frames and finished after one more, which
  // pins its length to a single frame.
  g.frames(59);  // 59/60 s
  EXPECT_FALSE(on("CarButton"));
  EXPECT_FALSE(on("RobotButton")) << "no switch button during the second";
  EXPECT_TRUE(on("Robot0"));
  EXPECT_TRUE(on("RobotCam"));
  g.frames(1);
  for (const char* shown : {"Car0", "CarCam", "CarControls", "RobotButton"}) EXPECT_TRUE(on(shown)) << shown;
  for (const char* hidden : {"Robot0", "RobotCam", "RobotControls", "CarButton"}) EXPECT_FALSE(on(hidden)) << hidden;
  EXPECT_FALSE(joysticks_shown());
  // Car0 starts at the origin unturned, while the anchor hangs off a robot standing at (5, 0, 7)
  // and turned by 40 degrees, so a car that was merely activated would fail both checks.
  EXPECT_LT(glm::distance(g.object("Car0").position(), anchor), 1e-4f);
  expect_close(g.object("Car0").rotation(), turn);
  EXPECT_EQ(g.object("Robot0").position(), iron::Vec3(0.0f)) << "the robot waits at the origin";
}

TEST_F(Forms, PausedTheSwitchPracticallyNeverEnds) {
  g.seconds(0.2);
  forms().transfor_car();
  // The scale is set after the press, so the wait already under way has to follow it. Sixty
  // seconds of frames then make 60 × 0.00001 = 0.0006 s of game time, far short of the one second
  // needed.
  g.runtime().clock().set_time_scale(0.00001f);
  g.seconds(60);
  EXPECT_FALSE(on("Car0"));
  EXPECT_FALSE(on("RobotButton"));
}

TEST_F(Forms, BackToRobotAtOnceWithTheCarsFullRotation) {
  g.seconds(0.2);
  forms().transfor_car();
  // Leaves 0.1 s beyond the one-second switch, so the car is in play before it is moved.
  g.seconds(1.1);
  // The 10 and 5 degrees besides the heading of 120 are there to catch a switch that carries over
  // the heading alone.
  const iron::Quat tilted = iron::quat_from_euler_degrees({10, 120, 5});
  g.object("Car0").set_position({30, 1, -4});
  g.object("Car0").set_rotation(tilted);
  // No frame runs between this call and the checks, so the whole switch back has to happen inside
  // the call, unlike the way to the car.
  forms().transfor_Hero();
  for (const char* shown : {"Robot0", "RobotCam", "RobotControls", "CarButton"}) EXPECT_TRUE(on(shown)) << shown;
  for (const char* hidden : {"Car0", "CarCam", "CarControls", "RobotButton"}) EXPECT_FALSE(on(hidden)) << hidden;
  EXPECT_TRUE(joysticks_shown());
  EXPECT_EQ(g.get<iron::Animator>("Robot0").current(), "Giant2HandGrab");
  EXPECT_EQ(g.object("Robot0").position(), iron::Vec3(30, 1, -4));
  expect_close(g.object("Robot0").rotation(), tilted);
}

TEST_F(Forms, BackToRobotInRobotFormGoesToWhereTheCarWasLeft) {
  g.seconds(0.2);
  g.object("Car0").set_position({-3, 0, 9});  // inactive, never driven
  // Called without a transfor_car() before it. The car's position is used although the car is
  // inactive, so the robot jumps to (-3, 0, 9) instead of staying where it stood.
  forms().transfor_Hero();
  EXPECT_EQ(g.object("Robot0").position(), iron::Vec3(-3, 0, 9));
  EXPECT_TRUE(on("CarButton"));
}

TEST_F(Forms, TankShotsAppearAtTheMuzzleUnturnedAndLastThreeSeconds) {
  g.frames(1);
  g.object("Car0").set_active(true);
  // Turning the car swings the muzzle round with it, so the shot's position has to come from the
  // muzzle's place in the world, while its rotation must ignore the 75 degrees.
  g.object("Car0").set_rotation(iron::quat_from_euler_degrees({0, 75, 0}));
  forms().tank_shooting();
  EXPECT_TRUE(g.get<iron::SoundSource>("Bang").playing());
  // Looked up before another frame runs: the shot exists as soon as tank_shooting() returns.
  iron::SceneObject* shot = g.scene().find("Shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_LT(glm::distance(shot->position(), g.object("Car0/Muzzle").position()), 1e-4f);
  expect_close(shot->rotation(), iron::kIdentityRotation);
  // 179 frames are just under 3 s and 181 just over. Frame 180 itself isn't checked, so rounding
  // in the summed frame times can't decide the result.
  g.frames(179);
  EXPECT_EQ(g.scene().count_named("Shot"), 1u);
  g.frames(2);
  EXPECT_EQ(g.scene().count_named("Shot"), 0u) << "gone 3 s after it was fired";
}

TEST(FormsSecondHero, TheStoredIndexPicksEveryList) {
  TestGame g({{"Play", kForms}});
  g.store().set_int("CurrentItemInPlay", 1);
  // The game was built with this scene before the index was stored, so the scene is loaded again
  // to let its components start with index 1. Objects have to be looked up after this point.
  g.runtime().load_scene_now("Play");
  g.scene().find_any("Robot0")->set_active(false);
  // The scene text has Robot0 active. The two are swapped by hand before the first frame so that
  // the anchor found by its tag belongs to Robot1.
  g.scene().find_any("Robot1")->set_active(true);
  g.frames(1);
  auto& forms = *g.scene().find("Forms")->get<transform_control>();
  EXPECT_EQ(forms.hero.get(), g.scene().find_any("Robot1"));
  EXPECT_EQ(forms.car.get(), g.scene().find_any("Car1"));
  EXPECT_EQ(forms.Fire_point.get(), g.scene().find_any("Car1/Muzzle"));
  EXPECT_EQ(g.scene().find("RobotCam")->get<game::HeroCamera>()->target.get(), g.scene().find_any("Robot1"));
  g.seconds(0.2);
  // The anchor is looked up later than the other references, so it needs this extra time before it
  // can be checked.
  EXPECT_EQ(forms.hero_car_position.get(), g.scene().find_any("Robot1/Anchor"));
}

TEST(FormsFireButton, ShowsOnlyForAHeroWhoseCarHasAFirePoint) {
  struct Case {
    const char* fire_points;
    int hero;
    bool shown;
  };
  // The last two rows lack a fire point in different ways: a null entry at the hero's index, and a
  // list of one entry asked for index 1.
  for (const Case& c : {Case{R"(["Car0/Muzzle", "Car1/Muzzle"])", 1, true}, Case{R"([null, "Car1/Muzzle"])", 0, false},
                        Case{R"(["Car0/Muzzle"])", 1, false}}) {
    SCOPED_TRACE(std::string(c.fire_points) + " hero " + std::to_string(c.hero));
    std::string scene = kForms;
    const std::string both = R"(["Car0/Muzzle", "Car1/Muzzle"])";
    // The text to replace must match kForms character for character. If the spacing there changes,
    // find() returns npos and replace() throws out_of_range.
    scene.replace(scene.find(both), both.size(), c.fire_points);
    TestGame g({{"Play", scene}});
    g.store().set_int("CurrentItemInPlay", c.hero);
    g.runtime().load_scene_now("Play");
    g.frames(1);
    // Reads the button's own flag, because its parent CarControls is inactive in robot form.
    EXPECT_EQ(g.object("CarControls/Fire").active_self(), c.shown);
  }
}

}  // namespace
