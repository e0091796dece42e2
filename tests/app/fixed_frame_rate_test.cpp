// A fixed frame rate runs every physics step its game time needs, so a few frames a second play
// the same world as sixty.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/runtime.h"
#include "support/player.h"
#include "support/shipped_scene.h"

using testing_support::Player;

namespace {

struct Position {
  float x = 0, y = 0, z = 0;
};

Position position_of(Player& player, const std::string& name) {
  const std::string line = player.command("show " + name);
  Position p;
  const auto at = line.find(" pos=");
  if (at == std::string::npos || std::sscanf(line.c_str() + at, " pos=%f,%f,%f", &p.x, &p.y, &p.z) != 3)
    ADD_FAILURE() << "no position in: " << line;
  return p;
}

TEST(FixedFrameRate, AHeroDroppedFromThirtyMetresLandsAsSoonAtOneFrameASecondAsAtSixty) {
  for (const double fps : {1.0, 4.0, 60.0}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    auto runtime = testing_support::start_shipped_scene(1);
    Player player(*runtime, fps);
    player.command("frames 1");
    player.tap("Continue");
    const Position ground = position_of(player, "Hero1");
    player.command("move Hero1 " + std::to_string(ground.x) + " " + std::to_string(ground.y + 30) + " " +
                   std::to_string(ground.z));
    const double start = runtime->clock().game_time();
    player.run(3);
    EXPECT_NEAR(runtime->clock().game_time() - start, 3.0, 1e-6);
    // A fall of 30 m takes about 2.5 s; with steps dropped at 1 fps the hero was still at 28 m.
    EXPECT_LT(position_of(player, "Hero1").y, ground.y + 1.0f);
  }
}

}  // namespace
