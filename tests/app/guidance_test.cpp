// What guides a player through a shipped mission, as a player sees it: the marker pointing to the
// next target with its distance, and the minimap's marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/player.h"
#include "support/shipped_scene.h"

using testing_support::Player;

namespace {

/// The x, y, z of a `show` line's pos=.
bool position_of(const std::string& show, float& x, float& y, float& z) {
  const auto at = show.find("pos=");
  return at != std::string::npos && std::sscanf(show.c_str() + at, "pos=%f,%f,%f", &x, &y, &z) == 3;
}

/// The metres a marker text ("24 m >", "< 7 m", "^ 30 m") gives.
int metres_in(const std::string& show) {
  const auto at = show.find("text=\"");
  int m = -1;
  for (std::size_t i = at + 6; i < show.size() && m < 0; ++i)
    if (std::sscanf(show.c_str() + i, "%d m", &m) != 1) m = -1;
  return m;
}

TEST(Guidance, TheMarkerLeadsToTheEnemiesThenToTheKey) {
  auto runtime = testing_support::start_shipped_scene(2);
  Player player(*runtime);
  player.command("frames 2");
  EXPECT_FALSE(player.drawn("TargetMarker")) << "not over the briefing";
  player.command("key Return");
  player.run(0.5);
  ASSERT_TRUE(player.drawn("TargetMarker"));
  EXPECT_GT(metres_in(player.command("show TargetMarker")), 0);
  for (const char* enemy : {"Enemy2_1", "Enemy2_2", "Enemy2_3"}) player.command(std::string("damage ") + enemy + " 1000");
  player.run(1);
  ASSERT_TRUE(player.drawn("TargetMarker")) << "the key is still out";
  float hx, hy, hz, kx, ky, kz;
  ASSERT_TRUE(position_of(player.command("show Hero1"), hx, hy, hz));
  ASSERT_TRUE(position_of(player.command("show Key2"), kx, ky, kz));
  EXPECT_NEAR(metres_in(player.command("show TargetMarker")), std::hypot(kx - hx, ky - hy, kz - hz), 1.0);
}

TEST(Guidance, TheMinimapsHeroMarkHidesNoDotAndItsLegendShowsAtFirst) {
  auto runtime = testing_support::start_shipped_scene(2);
  Player player(*runtime);
  player.command("frames 2");
  player.command("key Return");
  player.run(0.5);
  EXPECT_TRUE(player.drawn("MapLegend"));
  EXPECT_TRUE(player.drawn("Canvas/MinMap/HeroHeading"));
  float x, y, z;
  ASSERT_TRUE(position_of(player.command("show Hero1"), x, y, z));
  player.command("move Key2 " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z + 5));  // beside the hero, out of its reach
  player.run(0.1);
  const testing_support::Sight key = player.visible("Canvas/MinMap/KeyDot0");
  EXPECT_TRUE(key.drawn) << "covered by " << key.covered;
  player.run(15);
  EXPECT_FALSE(player.drawn("MapLegend"));
}

}  // namespace
