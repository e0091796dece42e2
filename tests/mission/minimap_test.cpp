// The minimap's dots: the hero, each living enemy, the key and the zones, placed where they are in
// the city and hidden when there is nothing for them to show.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kits/character/enemy_ai.h"
#include "mission/MiniMap.h"
#include "platform/ui/layout.h"
#include "shared/attempt.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// A 200 × 200 map of the square from (-100, -100) to (100, 100): one map pixel per metre.
const char* kCity = R"({"objects": [
  {"name": "Hero", "tag": "Player", "position": [0, 0, 0]},
  {"name": "Grunt", "position": [10, 0, 20], "components": [{"type": "EnemyAI"}]},
  {"name": "Fallen", "position": [30, 0, 0], "components": [{"type": "EnemyAI", "health": 0}]},
  {"name": "Asleep", "position": [40, 0, 0], "components": [{"type": "EnemyAI", "enabled": false}]},
  {"name": "Brute", "position": [-50, 0, -60], "components": [{"type": "EnemyAI"}]},
  {"name": "Key", "position": [5, 0, 5], "components": [{"type": "MapMarker", "kind": "key"}]},
  {"name": "Zone", "position": [-5, 0, 80], "components": [{"type": "MapMarker"}]},
  {"name": "Map", "components": [
     {"type": "UiRect", "anchor": "top_left", "width": 200, "height": 200},
     {"type": "MiniMap", "hero_dot": "Map/H", "heading_dot": "Map/F", "legend": "Legend", "legendSeconds": 15,
      "enemy_dots": ["Map/E1", "Map/E2", "Map/E3"],
      "key_dots": ["Map/K"], "zone_dots": ["Map/Z1", "Map/Z2"], "worldMinX": -100, "worldMinZ": -100,
      "worldSize": 200}],
   "children": [
     {"name": "H", "components": [{"type": "UiRect", "anchor": "top_left", "width": 4, "height": 4}]},
     {"name": "F", "components": [{"type": "UiRect", "anchor": "top_left", "width": 2, "height": 2}]},
     {"name": "E1", "components": [{"type": "UiRect", "anchor": "top_left", "width": 4, "height": 4}]},
     {"name": "E2", "components": [{"type": "UiRect", "anchor": "top_left", "width": 4, "height": 4}]},
     {"name": "E3", "components": [{"type": "UiRect", "anchor": "top_left", "width": 4, "height": 4}]},
     {"name": "K", "components": [{"type": "UiRect", "anchor": "top_left", "width": 4, "height": 4}]},
     {"name": "Z1", "components": [{"type": "UiRect", "anchor": "top_left", "width": 4, "height": 4}]},
     {"name": "Z2", "components": [{"type": "UiRect", "anchor": "top_left", "width": 4, "height": 4}]}]},
  {"name": "Legend", "components": [{"type": "UiRect", "anchor": "top_left", "x": 300, "width": 100}]}]})";

/// A dot and the world point (x, z) it should mark, or none when it should be hidden.
struct Dot {
  const char* name;
  std::optional<std::pair<float, float>> at;
  const char* why = "";
};

// Runs the one-scene city above. A test moves or changes objects, runs a frame so that the map can
// react, then states where dots should be; dots it doesn't list go unchecked.
class MiniMapDots : public testing::Test {
 protected:
  TestGame g{{{"Play", kCity}}};

  // Looks each dot up under "Map/" and compares its active flag before its position. A failed
  // ASSERT returns from this helper only: the remaining dots of the call are skipped, but the
  // calling test runs on.
  void expect(std::initializer_list<Dot> dots) {
    for (const Dot& d : dots) {
      SCOPED_TRACE(std::string(d.name) + " " + d.why);
      iron::SceneObject& o = g.object(std::string("Map/") + d.name);
      ASSERT_EQ(o.active_self(), d.at.has_value());
      if (!d.at) continue;
      // The map shows x east and north (+z) up, one pixel a metre, the dot centred on the point.
      const auto& r = *o.get<iron::UiRect>();
      // The map's west edge is x = -100 and its north edge z = 100, so the brute at (-50, -60)
      // belongs at pixel (50, 160). Half the dot's size is added because its rect is stored by its
      // top left corner.
      EXPECT_NEAR(r.x + r.width / 2, d.at->first + 100, 1e-3f);
      EXPECT_NEAR(r.y + r.height / 2, 100 - d.at->second, 1e-3f);
    }
  }
};

// Enemy dots are handed out in scene order, skipping Fallen (health 0) and Asleep (disabled), so
// the brute gets E2 although it is the fourth enemy listed. Dots left over, here E3 and Z2, must
// be hidden.
TEST_F(MiniMapDots, MarkTheHeroTheLivingEnemiesInSceneOrderTheKeyAndTheZones) {
  g.frames(1);
  expect({{"H", {{0, 0}}},
          {"F", {{0, 10}}, "ahead of the hero, who faces north"},
          {"E1", {{10, 20}}, "the first living enemy of the scene"},
          {"E2", {{-50, -60}}, "dead and disabled enemies have no dot"},
          {"E3", {}},
          {"K", {{5, 5}}},
          {"Z1", {{-5, 80}}},
          {"Z2", {}}});
}

TEST_F(MiniMapDots, FollowEnemiesThatMoveDieOrWake) {
  g.frames(1);
  g.object("Brute").set_position({20, 0, 0});
  // Health below zero has to count as dead just as zero does. With Grunt gone and Asleep awake
  // there are again two living enemies, so E3 stays hidden.
  g.get<kit::EnemyAI>("Grunt").health = -5;
  g.get<kit::EnemyAI>("Asleep").set_enabled(true);
  g.object("Key").set_active(false);
  g.object("Hero").set_position({-30, 0, 10});
  // A quarter turn about the up axis takes the heading from +z to +x, so the heading dot, 10 m
  // ahead, moves from the hero's x of -30 to -20 while z stays 10.
  g.object("Hero").set_rotation(glm::angleAxis(glm::radians(90.0f), iron::kUp));  // facing east
  g.frames(1);
  expect({{"H", {{-30, 10}}},
          {"F", {{-20, 10}}, "turned with the hero"},
          {"E1", {{40, 0}}, "woken, and before the brute in the scene"},
          {"E2", {{20, 0}}, "the brute where it went"},
          {"E3", {}},
          {"K", {}, "the key taken away"}});
}

// The changes build on one another within one game, so their order matters: the sleeping and
// waking case relies on Fallen having been healed just before it, and the last case on who holds
// E2 by then.
TEST_F(MiniMapDots, AfterStillFramesEachChangeThatShowsIsPlacedInTheNextFrame) {
  // Frames in which nothing on the map moved leave the dots alone; one change must still show.
  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<void()> check;
  };
  const std::vector<Change> changes = {
      {"the hero walks", [&] { g.object("Hero").set_position({1, 0, 2}); }, [&] { expect({{"H", {{1, 2}}}}); }},
      {"the key is carried", [&] { g.object("Key").set_position({7, 0, 9}); }, [&] { expect({{"K", {{7, 9}}}}); }},
      {"a fallen enemy is healed", [&] { g.get<kit::EnemyAI>("Fallen").health = 50; },
       [&] { expect({{"E2", {{30, 0}}}}); }},
      {"one enemy sleeps as another wakes",
       [&] {
         // The number of living enemies stays at three while its members change: Grunt, Fallen,
         // Brute become Fallen, Asleep, Brute. A map that compared only the count would miss the
         // swap.
         g.get<kit::EnemyAI>("Grunt").set_enabled(false);
         g.get<kit::EnemyAI>("Asleep").set_enabled(true);
       },
       [&] { expect({{"E1", {{30, 0}}}, {"E2", {{40, 0}}}}); }},
      {"the map is made half as wide", [&] { g.get<iron::UiRect>("Map").width = 100; },
       [&] {
         // E2 now belongs to Asleep at x = 40. On a map 100 pixels wide each metre takes half a
         // pixel, which puts the dot's centre at 70 instead of 140.
         const auto& r = g.get<iron::UiRect>("Map/E2");
         EXPECT_NEAR(r.x + r.width / 2, (40 + 100) / 2.0f, 1e-3f);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Lets the map settle into frames without change first, so that the single frame after the
    // change has to notice it by itself.
    g.frames(3);
    c.make();
    g.frames(1);
    c.check();
  }
}

TEST_F(MiniMapDots, TheLegendShowsForTheRunsFirstSecondsOfPlay) {
  // Twice the legend's 15 seconds pass before play begins. If the briefing counted, the legend
  // would already be used up and the check at 14.5 seconds of play would fail.
  g.seconds(30);
  EXPECT_FALSE(g.object("Legend").active_self()) << "not over the briefing, whose seconds are no play";
  // Only from here do seconds count as play. The two checks below then fall on either side of the
  // limit, at 14.5 and 15.5 seconds.
  game::attempt(g.runtime()).time_run = true;
  g.seconds(14.5);
  EXPECT_TRUE(g.object("Legend").active_self());
  g.seconds(1);
  EXPECT_FALSE(g.object("Legend").active_self());
  // The load builds the map and the legend anew from the scene data while the runtime and its
  // attempt go on, so the spent seconds must be remembered outside the scene's objects.
  g.runtime().load_scene_now("Play");
  g.frames(2);
  EXPECT_FALSE(g.object("Legend").active_self()) << "not again in the same run";
}

}  // namespace
