// Motion stepped at 50 Hz drawn between the steps: even at any frame rate, while the simulation
// keeps its own positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "support/test_game.h"

namespace {

using iron::Vec3;
using testing_support::TestGame;

constexpr float kSpeed = 7.0f;  // m/s, a street car's cruise: 0.14 m a step

/// A body gliding along +x with gravity off, and a box riding on it as a child.
TestGame glider() {
  return TestGame({{"Main", R"({"objects": [
    {"name": "Glider", "components": [{"type": "SphereCollider", "radius": 0.5},
                                      {"type": "RigidBody", "gravity": false}],
     "children": [{"name": "Rider", "position": [0, 1, 0]}]}]})"}});
}

void launch(TestGame& game) { game.get<iron::RigidBody>("Glider").set_velocity(Vec3(kSpeed, 0, 0)); }

float drawn_x(TestGame& game, const std::string& path) {
  return game.object(path).drawn_pose(game.runtime().clock().step_fraction()).position.x;
}

TEST(DrawnMotion, ABodyAtConstantSpeedAdvancesTheSameEveryDrawnFrame) {
  for (const double fps : {60.0, 75.0, 144.0}) {
    SCOPED_TRACE(fps);
    TestGame game = glider();
    launch(game);
    game.frames(10, 1 / fps);
    float body = drawn_x(game, "Glider"), rider = drawn_x(game, "Rider");
    for (int frame = 0; frame < 60; ++frame) {
      game.frames(1, 1 / fps);
      const float body_now = drawn_x(game, "Glider"), rider_now = drawn_x(game, "Rider");
      EXPECT_NEAR(body_now - body, kSpeed / fps, 2e-4) << "frame " << frame;
      EXPECT_NEAR(rider_now - rider, kSpeed / fps, 2e-4) << "frame " << frame << ": the child rides along";
      // Drawn a step behind the simulation at most, never ahead of it.
      const float simulated = game.object("Glider").position().x;
      EXPECT_LE(body_now, simulated + 1e-4f);
      EXPECT_GE(body_now, simulated - kSpeed * iron::FrameClock::kPhysicsStep - 1e-4f);
      body = body_now;
      rider = rider_now;
    }
  }
}

TEST(DrawnMotion, TheSimulationKeepsItsSteppedPositions) {
  TestGame game = glider();
  launch(game);
  // At 60 fps every sixth frame runs no step: the simulated body stands still there.
  std::vector<float> advances;
  float x = game.object("Glider").position().x;
  for (int frame = 0; frame < 12; ++frame) {
    game.frames(1, 1 / 60.0);
    const float now = game.object("Glider").position().x;
    advances.push_back(now - x);
    x = now;
  }
  int still = 0;
  for (float a : advances) {
    if (a == 0) ++still;
    else EXPECT_NEAR(a, kSpeed * iron::FrameClock::kPhysicsStep, 1e-4);
  }
  EXPECT_EQ(still, 2);
}

TEST(DrawnMotion, WhatTheGameMovesBetweenStepsIsDrawnWhereItIs) {
  TestGame game = glider();
  launch(game);
  game.frames(7, 1 / 60.0);
  // A teleport outside the steps (a respawn, the console's move) shows at once, not glided to.
  game.object("Glider").set_position(Vec3(100, 0, 0));
  EXPECT_FLOAT_EQ(drawn_x(game, "Glider"), 100.0f);
  EXPECT_FLOAT_EQ(drawn_x(game, "Rider"), 100.0f);
  // An object no step ever moved is drawn where it is.
  TestGame still({{"Main", R"({"objects": [{"name": "Post", "position": [3, 0, 0]}]})"}});
  still.frames(5);
  EXPECT_FLOAT_EQ(drawn_x(still, "Post"), 3.0f);
}

}  // namespace
