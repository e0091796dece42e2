// The car form's engine and tyres follow how it drives.
#include <gtest/gtest.h>

#include "kits/vehicle/car_sounds.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/collider.h"
#include "support/test_game.h"

namespace {

// Sets up a car on a wide floor with a looping engine and tyre source as children, then drives it
// by writing its velocity and reads back what the sounds do. Gravity is off, so the car keeps its
// height and the written velocity is the motion.
const char* kRoad = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [500, 1, 500]}]},
  {"name": "Car", "position": [0, 1, 0], "components": [
    {"type": "BoxCollider", "size": [2, 1, 4]}, {"type": "RigidBody", "mass": 1000, "gravity": false},
    {"type": "CarSounds", "engine": "Car/Engine", "tyres": "Car/Tyres", "topSpeed": 20}],
   "children": [{"name": "Engine", "components": [{"type": "SoundSource", "clip": "engine", "loop": true}]},
                {"name": "Tyres", "components": [{"type": "SoundSource", "clip": "tyres", "loop": true}]}]}
]})";

TEST(CarSounds, TheEngineRisesWithSpeedAndTheTyresScrubOnlyWhenSliding) {
  testing_support::TestGame g{{{"Road", kRoad}}};
  auto& body = g.get<iron::RigidBody>("Car");
  auto& engine = g.get<iron::SoundSource>("Car/Engine");
  auto& tyres = g.get<iron::SoundSource>("Car/Tyres");
  // Writes the velocity again before each of five frames, so physics can't wear the speed down
  // while the sounds follow it.
  const auto drive = [&](iron::Vec3 v) {
    for (int i = 0; i < 5; ++i) {
      body.set_velocity(v);
      g.frames(1);
    }
  };
  drive({0, 0, 0});
  EXPECT_TRUE(engine.playing()) << "idling";
  const float idle = engine.pitch;
  drive({0, 0, 15});  // straight ahead (+z), fast
  EXPECT_GT(engine.pitch, idle + 0.5f);
  EXPECT_EQ(tyres.volume(), 0.0f) << "rolling straight, the tyres are quiet";
  // Nothing here turns the car from +z, so the 8 along x is pure sideways slip.
  drive({8, 0, 12});  // sliding sideways
  EXPECT_GT(tyres.volume(), 0.5f);
  EXPECT_TRUE(tyres.playing());
}

}  // namespace
