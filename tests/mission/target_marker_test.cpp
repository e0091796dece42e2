// The HUD's pointer to the current target: over it in view, at the screen's edge on its side
// otherwise, with its distance; the nearest living enemy while kills are short, then the key.
#include "mission/TargetMarker.h"

#include <gtest/gtest.h>

#include <string>

#include "kits/character/enemy_ai.h"
#include "platform/ui/sight.h"
#include "platform/ui/widgets.h"
#include "shared/attempt.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// The hero at the origin, the camera 10 m behind it looking north (+z), two enemies (Near at
// 12 m ahead, Far at 30 m), and the key.
const char* kStreet = R"({"objects": [
  {"name": "Eye", "position": [0, 2, -10], "components": [{"type": "Camera", "fov": 60}]},
  {"name": "Hero", "tag": "Player"},
  {"name": "Near", "tag": "Enemy", "position": [0, 0, 12], "components": [{"type": "EnemyAI"}]},
  {"name": "Far", "tag": "Enemy", "position": [3, 0, 30], "components": [{"type": "EnemyAI"}]},
  {"name": "Key", "position": [-20, 0, 0], "components": [{"type": "MapMarker", "kind": "key"}]},
  {"name": "Marker", "components": [{"type": "Text", "text": ""},
     {"type": "UiRect", "anchor": "top_left", "width": 120, "height": 34}, {"type": "TargetMarker"}]}]})";

struct Seen {
  bool drawn;
  float x, y;  // the marker's centre, reference pixels
  std::string text;
};

class TargetMarkerTest : public testing::Test {
 protected:
  TestGame g{{{"Street", kStreet}}};
  game::Attempt& a = game::attempt(g.runtime());
  TargetMarkerTest() {
    a.enemies_count = 2;
    a.time_run = true;
  }
  Seen seen() {
    g.frames(1);
    const iron::UiSight s = iron::ui_sight(g.scene(), iron::ui_screen(1280, 720), g.object("Marker"));
    return {s.drawn, s.box.x + s.box.w / 2, s.box.y + s.box.h / 2, g.get<iron::Text>("Marker").text};
  }
};

TEST_F(TargetMarkerTest, PointsAtTheNearestLivingEnemyWhileKillsAreShort) {
  Seen s = seen();
  ASSERT_TRUE(s.drawn);
  EXPECT_EQ(s.text, "12 m");
  EXPECT_NEAR(s.x, 640, 2) << "over the enemy straight ahead";
  EXPECT_LT(s.y, 360) << "above its middle";
  g.get<kit::EnemyAI>("Near").health = 0;
  s = seen();
  EXPECT_EQ(s.text, "30 m") << "the fallen one no longer counts";
  g.object("Far").set_position({0, 0, 4});
  EXPECT_FALSE(seen().drawn) << "one in view within reach is the one being fought: no marker";
}

TEST_F(TargetMarkerTest, ATargetOutOfViewIsShownAtTheEdgeOnItsSide) {
  struct Case {
    const char* what;
    iron::Vec3 at;
    const char* text;
    float x, y;  // where the marker's centre should be, within 30 px; < 0: don't care
  };
  const Case cases[] = {
      // The marker keeps to the middle of the view, clear of the HUD: 460 … 770 across, 210 … 410 down.
      {"to the right", {60, 0, 0}, "60 m >", 770, -1},
      {"to the left", {-60, 0, 0}, "< 60 m", 460, -1},
      {"above", {0, 80, 5}, "^ 80 m", 615, 210},
      {"behind the camera", {0, 0, -40}, "v 40 m", 615, 410},
  };
  g.get<kit::EnemyAI>("Far").set_enabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.object("Near").set_position(c.at);
    const Seen s = seen();
    ASSERT_TRUE(s.drawn);
    EXPECT_EQ(s.text, c.text);
    if (c.x >= 0) {
      EXPECT_NEAR(s.x, c.x, 30);
    }
    if (c.y >= 0) {
      EXPECT_NEAR(s.y, c.y, 30);
    }
  }
}

TEST_F(TargetMarkerTest, OnceTheKillsAreMadeItPointsAtTheKeyAndNeverAtAnotherEnemy) {
  struct Case {
    const char* what;
    int kills;
    bool needs_key, key, time_run, won;
    const char* text;  // nullptr: hidden
  };
  const Case cases[] = {
      {"kills short in a key mission", 1, true, false, true, false, "12 m"},
      {"kills made, key still out", 2, true, false, true, false, "< 20 m"},
      {"kills made, key taken", 2, true, true, true, false, nullptr},
      {"kills made, no key asked", 2, false, false, true, false, nullptr},
      {"the briefing", 0, false, false, false, false, nullptr},
      {"won", 0, false, false, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    a.kill = c.kills;
    a.needs_key = c.needs_key;
    a.key = c.key;
    a.time_run = c.time_run;
    a.Mission = c.won;
    const Seen s = seen();
    EXPECT_EQ(s.drawn, c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(s.text, c.text);
    }
  }
}

}  // namespace
