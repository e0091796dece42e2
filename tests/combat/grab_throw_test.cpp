// Grabbing a street car and throwing it: the pick button by the car's volume, the timing of the
// copy, the hold, the throw's force and tilt, and the copy's life.
#include <gtest/gtest.h>

#include "combat/detection.h"
#include "combat/pick_script.h"
#include "platform/animation/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "support/test_game.h"

namespace {

using game::detection;
using game::pick_script;
using testing_support::TestGame;

constexpr double kStep = 0.02;  // one physics step a frame

// The hero starts 2 m from StreetCar, inside its 3 m volume; the other two cars stand 40 m away on
// either side. The grabber's unused slots all hold Model1, so a wrong choice of slot is visible.
// The cars differ in rotation to show whose was copied, and only StreetCar has an agent to stop.
const char* kStreet = R"({"templates": {
   "Model1": {"name": "Model1", "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 10, "gravity": false}]},
   "Model3": {"name": "Model3", "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 10, "gravity": false}]},
   "Model5": {"name": "Model5", "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 10, "gravity": false}]}},
 "objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"name": "Hero", "tag": "Player", "rotation": [0, 90, 0], "components": [
     {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
     {"type": "RigidBody", "kinematic": true},
     {"type": "Animator", "states": ["idle", "Giant2HandGrab"]}],
   "children": [{"name": "Hands", "tag": "generate_car", "position": [0, 3, 2]}]},
  {"name": "Walker", "position": [0, 0, -30], "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "kinematic": true}]},
  {"name": "PickButton", "active": false},
  {"name": "StreetCar", "position": [2, 0, 0], "rotation": [0, 30, 0], "components": [
     {"type": "SphereCollider", "trigger": true, "radius": 3},
     {"type": "detection", "car_No": 3, "Pick_Button": "PickButton"}, {"type": "NavAgent"}]},
  {"name": "ParkedCar", "position": [40, 0, 0], "rotation": [0, -60, 0], "components": [
     {"type": "SphereCollider", "trigger": true, "radius": 3},
     {"type": "detection", "car_No": 5, "Pick_Button": "PickButton"}]},
  {"name": "OddCar", "position": [-40, 0, 0], "components": [
     {"type": "SphereCollider", "trigger": true, "radius": 3},
     {"type": "detection", "car_No": 9, "Pick_Button": "PickButton"}]},
  {"name": "Grabber", "components": [{"type": "pick_script", "car1": "Model1", "car2": "Model1", "car3": "Model3",
     "car4": "Model1", "car5": "Model5", "car6": "Model1", "car7": "Model1", "pickButton": "PickButton"}]}
]})";

struct Grab : ::testing::Test {
  TestGame g{{{"Street", kStreet}}};
  pick_script& grabber() { return g.get<pick_script>("Grabber"); }
  // Time in these tests is counted in steps of 0.02 s, so 50 steps make a second.
  void steps(int n) { g.frames(n, kStep); }
  bool button() { return g.object("PickButton").active_self(); }
  void hero_to(iron::Vec3 p) { g.object("Hero").set_position(p); }
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // of 0.9999 allows an angle of about 1.6 degrees between the two.
  void expect_close(iron::Quat a, iron::Quat b) { EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f); }
};

TEST_F(Grab, TheVolumeShowsTheButtonAndPublishesTheCar) {
  steps(2);
  EXPECT_TRUE(button());
  EXPECT_EQ(game::detection::wide(g.runtime()).current_car_No, 3);
  EXPECT_EQ(game::detection::wide(g.runtime()).current_car.get(), &g.object("StreetCar"));
  hero_to({0, 0, 20});
  steps(2);
  EXPECT_FALSE(button()) << "leaving hides it";
  EXPECT_EQ(game::detection::wide(g.runtime()).current_car_No, 3) << "the current car outlives the visit";
  hero_to({0, 0, 0});
  steps(2);
  // The handler is called directly with a collider that never was in the volume: Walker stands 30
  // m away.
  g.get<detection>("StreetCar").on_trigger_exit(g.get<iron::SphereCollider>("Walker"));
  EXPECT_FALSE(button()) << "any collider leaving hides it";
  steps(1);
  EXPECT_TRUE(button()) << "the hero still inside shows it again at the next step";
}

TEST_F(Grab, AnUnknownCarNumberKeepsThePreviousModel) {
  steps(2);
  // The addresses are compared, so this holds only if the choice refers to the very template in
  // car3, not to an equal one.
  EXPECT_EQ(&grabber().Child_Current_Car.source(), &grabber().car3.source());
  hero_to({-40, 0, 0});
  steps(2);
  // The number is published although the grabber's slots end at car7, so the choice made for car 3
  // stands.
  EXPECT_EQ(game::detection::wide(g.runtime()).current_car_No, 9);
  EXPECT_EQ(&grabber().Child_Current_Car.source(), &grabber().car3.source());
}

TEST_F(Grab, PressHoldAndThrowOnTheClock) {
  steps(2);
  grabber().pick_Car();
  EXPECT_TRUE(g.get<iron::NavAgent>("StreetCar").stopped());
  EXPECT_EQ(g.get<iron::Animator>("Hero").current(), "Giant2HandGrab");
  // The copy is due between step 62 (1.24 s after the press) and step 63 (1.26 s); checking on
  // both sides pins the delay to one step.
  steps(62);  // 1.24 s
  EXPECT_TRUE(g.object("StreetCar").active_self()) << "visible while the grab plays";
  EXPECT_EQ(g.scene().count_named("Model3"), 0u);
  steps(1);  // 1.25 s
  iron::SceneObject* copy = g.scene().find("Model3");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(g.object("StreetCar").active_self());
  EXPECT_FALSE(button());
  // The copy appears at the hero's tagged child, 3 m up and 2 m ahead of the hero, not where the
  // street car stood.
  EXPECT_LT(glm::distance(copy->position(), g.object("Hero/Hands").position()), 1e-4f);
  expect_close(copy->rotation(), g.object("StreetCar").rotation());
  auto* body = copy->get<iron::RigidBody>();
  EXPECT_FALSE(body->kinematic);
  steps(5);  // 1.35 s
  EXPECT_TRUE(body->kinematic) << "held still";
  // 63 + 5 + 44 = 112 steps since the press, the last one before the throw.
  steps(44);  // 2.23 s
  EXPECT_TRUE(body->kinematic);
  steps(1);  // 2.25 s: thrown
  EXPECT_FALSE(body->kinematic);
  // The model is loaded without gravity, so the throw itself has to switch it on.
  EXPECT_TRUE(body->gravity);
  expect_close(copy->rotation(), iron::quat_from_euler_degrees({25, 10, 45}));
  steps(1);
  // (fx, 0.08, fz) × 2000 N for one 0.02 s step on 10 kg, less one step of gravity; the hero faces +x.
  const iron::Vec3 v = body->velocity();
  // 1 × 2000 N × 0.02 s / 10 kg = 4 m/s.
  EXPECT_NEAR(v.x, 4.0f, 0.05f);
  EXPECT_NEAR(v.z, 0.0f, 0.05f);
  // 0.08 × 2000 N × 0.02 s / 10 kg = 0.32 m/s upwards, less 0.196 m/s of gravity, leaves about
  // 0.12 m/s.
  EXPECT_NEAR(v.y, 0.32f - 9.81f * 0.02f, 0.05f);
  // This makes 562 steps since the press. The copy came at step 63 and lives 10 s, or 500 steps,
  // so it is due to go at about step 563, between this check and the next.
  steps(448);  // 11.23 s after the press
  EXPECT_EQ(g.scene().count_named("Model3"), 1u);
  steps(2);
  EXPECT_EQ(g.scene().count_named("Model3"), 0u) << "gone 10 s after it appeared";
}

TEST_F(Grab, TheCarCurrentWhenTheCopyAppearsIsTheOneThrown) {
  steps(2);
  grabber().pick_Car();
  // The hero changes cars after the press but before the copy is due. The press has already
  // stopped StreetCar, while the model, its rotation and the car to hide are settled when the copy
  // appears.
  hero_to({40, 0, 0});
  steps(70);
  EXPECT_TRUE(g.get<iron::NavAgent>("StreetCar").stopped()) << "the car of the press was stopped";
  ASSERT_NE(g.scene().find("Model5"), nullptr) << "a parked car, without an agent, is grabbed the same way";
  EXPECT_EQ(g.scene().count_named("Model3"), 0u);
  EXPECT_FALSE(g.object("ParkedCar").active_self());
  EXPECT_TRUE(g.object("StreetCar").active_self());
  expect_close(g.scene().find("Model5")->rotation(), g.object("ParkedCar").rotation());
}

TEST_F(Grab, WithoutACurrentCarAGrabDoesNothing) {
  // This must come before the first step: the hero starts inside StreetCar's volume, and one step
  // there could publish it as the current car.
  hero_to({0, 0, 20});
  steps(2);
  grabber().pick_Car();
  // Three seconds, past the times at which a copy would appear and be thrown.
  steps(150);
  EXPECT_EQ(g.scene().count_named("Model1") + g.scene().count_named("Model3"), 0u);
  EXPECT_TRUE(g.object("StreetCar").active_self());
  EXPECT_NE(g.get<iron::Animator>("Hero").current(), "Giant2HandGrab");
}

}  // namespace
