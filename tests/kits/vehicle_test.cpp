// The car form on its wheels: gas drives it forward, brake stops it (and reverses from a
// standstill), the steering stick turns it, and it survives being switched off and on.
#include <gtest/gtest.h>

#include "kits/vehicle/car_controller.h"
#include "platform/physics/vehicle.h"
#include "platform/ui/controls.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// Drives one car over a flat floor in a simulated scene and checks where it ends up after given
// spans of game time. The controller in this text names two hold buttons and a joystick, so a test
// drives by setting those controls and letting time pass. Every test first lets the car settle,
// then changes something, then reads position, heading, speed or wheel contact. The floor's top
// lies at y = 0, its centre at -0.5 plus half its height of 1.
const char* kRoad = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"name": "Gas", "components": [{"type": "HoldButton"}]},
  {"name": "Brake", "components": [{"type": "HoldButton"}]},
  {"name": "Steer", "components": [{"type": "Joystick"}]},
  {"name": "Car", "tag": "PlayerCar", "position": [0, 1, 0], "components": [
     {"type": "BoxCollider", "size": [2.2, 1.2, 4.6], "center": [0, 0.2, 0]},
     {"type": "RigidBody", "mass": 1200},
     {"type": "Vehicle", "wheelRadius": 0.45, "halfTrack": 0.95, "halfWheelbase": 1.5, "wheelHeight": -0.2,
      "suspensionRest": 0.5, "maxEngineForce": 3500, "maxBrake": 80, "maxSteer": 30},
     {"type": "CarController", "gas": "Gas", "brake": "Brake", "steer": "Steer"}]},
  {"name": "Camera", "components": [{"type": "ChaseCamera", "targetTag": "PlayerCar", "distance": 10, "height": 4}]}
]})";

// gtest builds this fixture anew for each test, so a button left held in one test cannot reach the
// next.
struct Road : ::testing::Test {
  TestGame g{{{"Road", kRoad}}};
  iron::Vec3 at() { return g.object("Car").position(); }
  iron::Vehicle& car() { return g.get<iron::Vehicle>("Car"); }
  void hold(const char* b, bool on) { g.get<iron::HoldButton>(b).set_held(on); }
};

TEST_F(Road, SettlesOnItsWheels) {
  g.seconds(2.0);
  EXPECT_EQ(car().wheels_on_ground(), 4);
  EXPECT_NEAR(at().x, 0.0f, 0.05f);
  EXPECT_NEAR(at().z, 0.0f, 0.05f);
  // The box's underside is 0.4 below the car's origin (centre 0.2 minus half of 1.2), so a car
  // lying on the floor would read about 0.4 and fail.
  EXPECT_GT(at().y, 0.5f) << "held up by the springs, not lying on the floor";
}

TEST_F(Road, GasBrakeAndReverse) {
  g.seconds(1.0);
  hold("Gas", true);
  g.seconds(3.0);
  const float speed = car().forward_speed();
  EXPECT_GT(speed, 4.0f);
  EXPECT_GT(at().z, 5.0f) << "forward is +z";
  EXPECT_NEAR(at().x, 0.0f, 0.5f);
  hold("Gas", false);
  hold("Brake", true);
  // Three seconds must cover both phases, losing more than 4 units of speed and then gaining some
  // backwards, with the brake held throughout.
  g.seconds(3.0);
  EXPECT_LT(car().forward_speed(), 0.0f) << "stopped, then the held brake reverses";
  hold("Brake", false);
}

TEST_F(Road, SteeringTurnsTheCarAndTheCameraFollows) {
  g.seconds(1.0);
  hold("Gas", true);
  g.get<iron::Joystick>("Steer").set_axis(1, 0);
  g.seconds(3.0);
  EXPECT_GT(at().x, 1.0f) << "steering right turns towards +x";
  const iron::Vec3 heading = g.object("Car").forward();
  EXPECT_GT(heading.x, 0.3f);
  // This points from the camera to the car, so it agrees with the heading when the camera is
  // behind. Height is dropped because the camera rides above the car; 0.95 allows about 18
  // degrees.
  const iron::Vec3 behind = at() - g.object("Camera").position();
  const iron::Vec3 flat_behind = glm::normalize(iron::Vec3{behind.x, 0, behind.z});
  EXPECT_GT(glm::dot(flat_behind, glm::normalize(iron::Vec3{heading.x, 0, heading.z})), 0.95f)
      << "the camera sits behind the car";
}

TEST_F(Road, SwitchedOffAndOnItDrivesAgain) {
  g.seconds(1.0);
  g.object("Car").set_active(false);
  g.seconds(0.5);
  // The car restarts at z = 20, so passing 25 asks for the same 5 units as the plain gas test.
  g.object("Car").set_position({20, 1, 20});
  g.object("Car").set_active(true);
  hold("Gas", true);
  g.seconds(3.0);
  EXPECT_GT(at().z, 25.0f);
  EXPECT_EQ(car().wheels_on_ground(), 4);
}

}  // namespace
