// The console's player senses: `visible` says what a player sees, `tap` and `drag` touch the screen
// through the same hit-test as a finger on the window.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/widgets.h"
#include "support/player.h"
#include "support/test_game.h"

using testing_support::Player;
using testing_support::TestGame;

namespace {

/// Counts the presses of its object's button.
class Presses : public iron::Component {
 public:
  int count = 0;
  void Press() { ++count; }
  static void declare(iron::Fields<Presses>& f) { IRON_OPS(f, Press); }
};
IRON_COMPONENT(Presses);

/// Remembers the stick's deflection at every frame.
class StickTrace : public iron::Component {
 public:
  std::vector<float> ys;
  void on_frame() override { ys.push_back(object().get<iron::Joystick>()->y()); }
  static void declare(iron::Fields<StickTrace>&) {}
};
IRON_COMPONENT(StickTrace);

#define BUTTON(name, more) \
  "{\"name\": \"" name "\", " more "\"components\": [{\"type\": \"Button\", \"onClick\": [{\"target\": \"" name \
  "\", \"call\": \"Press\"}]}, {\"type\": \"Presses\"}, {\"type\": \"Image\"},"

const char* kScreen = "{\"objects\": ["
    // Open: a plain button with a label child of its own.
    BUTTON("Open", "") R"({"type": "UiRect", "anchor": "top_left", "x": 100, "y": 100, "width": 200, "height": 80}],
      "children": [{"name": "Caption", "components": [{"type": "UiRect", "anchor": "fill", "opacity": 0},
                                                      {"type": "Text", "text": "Open"}]}]},)"
    // Under: half hidden by Cover, a picture drawn after it.
    BUTTON("Under", "") R"({"type": "UiRect", "anchor": "top_left", "x": 400, "y": 100, "width": 200, "height": 80}]},
    {"name": "Cover", "components": [{"type": "UiRect", "anchor": "top_left", "x": 450, "y": 80, "width": 300,
                                      "height": 150}, {"type": "Image"}]},)"
    // Switched off: its image disabled, its label would still be there to read.
    BUTTON("Unlit", "") R"({"type": "UiRect", "anchor": "top_left", "x": 100, "y": 300, "width": 200, "height": 80,
                           "label": "Fly"}]},)"
    BUTTON("Beyond", "") R"({"type": "UiRect", "anchor": "top_left", "x": 1300, "y": 300, "width": 200, "height": 80}]},)"
    BUTTON("Asleep", "\"active\": false, ") R"({"type": "UiRect", "anchor": "top_left", "x": 700, "y": 300}]},)"
    // Twins: the first in scene order is inactive, so the second, active one is chosen.
    BUTTON("Twin", "\"active\": false, ") R"({"type": "UiRect", "anchor": "top_left", "x": 100, "y": 500}]},)"
    BUTTON("Twin", "") R"({"type": "UiRect", "anchor": "top_left", "x": 300, "y": 500}]},)"
    R"({"name": "Ghost", "components": [{"type": "UiRect", "anchor": "top_left", "x": 900, "y": 300, "opacity": 0}]},
    {"name": "Hero"},
    {"name": "joy1", "components": [{"type": "UiRect", "anchor": "bottom_left", "width": 200, "height": 200},
                                    {"type": "Joystick"}, {"type": "Image"}, {"type": "StickTrace"}]},
    {"name": "List", "components": [
       {"type": "UiRect", "anchor": "top_left", "x": 900, "y": 400, "width": 300, "height": 200, "opacity": 0.5},
       {"type": "ScrollView", "content": "List/Content", "viewportHeight": 200, "contentHeight": 600}],
     "children": [{"name": "Content", "components": [
         {"type": "UiRect", "anchor": "top_left", "width": 300, "height": 600, "opacity": 0}],
       "children": [)" BUTTON("Row1", "") R"({"type": "UiRect", "anchor": "top_left", "width": 300, "height": 200}]}]}]}
]})";
#undef BUTTON

struct Senses : ::testing::Test {
  Senses() { game.get<iron::Image>("Unlit").set_enabled(false); }
  TestGame game{{{"S", kScreen}}};
  Player player{game.runtime()};
  int presses(const std::string& name) { return game.get<Presses>(name).count; }
};

TEST_F(Senses, VisibleSaysWhatAPlayerSeesOfEachObject) {
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      {"Open", "visible Open drawn=1 rect=100,100,200,80 covered=-"},  // its own label does not cover it
      {"Under", "visible Under drawn=0 rect=400,100,200,80 covered=Cover"},
      {"Cover", "visible Cover drawn=1 rect=450,80,300,150 covered=-"},
      {"Unlit", "visible Unlit drawn=0 rect=100,300,200,80 covered=-"},
      {"Beyond", "visible Beyond drawn=0 rect=1300,300,200,80 covered=-"},
      {"Asleep", "visible Asleep drawn=0 rect=700,300,100,40 covered=-"},
      {"Twin", "visible Twin drawn=1 rect=300,500,100,40 covered=-"},
      {"Ghost", "visible Ghost drawn=0 rect=900,300,100,40 covered=-"},
      {"Hero", "visible Hero drawn=0 rect=0,0,0,0 covered=-"},
      {"Row1", "visible Row1 drawn=1 rect=900,400,300,200 covered=-"},
  };
  for (const auto& c : cases) EXPECT_EQ(player.command(std::string("visible ") + c.name), c.line + std::string("\n"));
  EXPECT_EQ(player.error_of("visible Nobody"), "no object Nobody");
}

TEST_F(Senses, TapFailsOnWhatAPlayerCannotTouchAndSaysWhy) {
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"Under", "cannot tap Under: covered by Cover"},
      {"Unlit", "cannot tap Unlit: not drawn"},
      {"Beyond", "cannot tap Beyond: off screen"},
      {"Asleep", "cannot tap Asleep: not drawn"},
      {"Nobody", "no object Nobody"},
  };
  for (const auto& c : cases) EXPECT_EQ(player.error_of(std::string("tap ") + c.name), c.error);
  for (const char* name : {"Under", "Unlit", "Beyond", "Asleep"}) EXPECT_EQ(presses(name), 0) << name;
  EXPECT_EQ(player.error_of("tap 1 2 3"), "usage: tap <name> | tap <x> <y>");
}

TEST_F(Senses, TapPressesTheNamedButtonThroughTheScreen) {
  player.tap("Open");
  EXPECT_EQ(presses("Open"), 1);
  player.tap("Twin");
  EXPECT_EQ(game.runtime().selected_ui().get(), game.scene().find("Twin")) << "the active twin, as click picks it";
}

TEST_F(Senses, TapAtAPointPressesWhateverIsOnTopThere) {
  player.tap_at(420, 140);  // Under's uncovered strip
  EXPECT_EQ(presses("Under"), 1);
  player.tap_at(500, 140);  // Cover is on top: a picture takes the finger and presses nothing
  EXPECT_EQ(presses("Under"), 1);
  player.tap_at(200, 340);  // the switched-off button: its image is off, so is its touch
  EXPECT_EQ(presses("Unlit"), 0);
  player.tap_at(150, 120);  // on Open's caption
  EXPECT_EQ(presses("Open"), 1);
  player.tap_at(640, 700);  // nothing there
}

TEST_F(Senses, DragMovesTheStickEvenlyOverItsFramesThenLetsGo) {
  player.drag("joy1", 0, -100, 0.1);  // six frames at 60 per second, up by a full stick radius
  const auto& ys = game.get<StickTrace>("joy1").ys;
  ASSERT_EQ(ys.size(), 6u);
  for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], float(i + 1) / 6, 1e-4) << "frame " << i;
  EXPECT_EQ(game.get<iron::Joystick>("joy1").y(), 0.0f) << "lifted";
}

TEST_F(Senses, DragScrollsAListEvenWhenTheFingerStartsOnAnEntry) {
  player.drag("List", 0, -100, 0.2);
  EXPECT_FLOAT_EQ(game.get<iron::ScrollView>("List").position(), 0.25f);
  EXPECT_EQ(presses("Row1"), 0) << "a finger that scrolls presses no entry";
}

TEST_F(Senses, DragRefusesWhatIsNotAStickOrAScrollViewOrIsNotDrawn) {
  EXPECT_EQ(player.error_of("drag Open 10 10 0.1"), "cannot drag Open: not a stick or scroll view");
  game.get<iron::Image>("joy1").set_enabled(false);
  EXPECT_EQ(player.error_of("drag joy1 10 10 0.1"), "cannot drag joy1: not drawn");
  game.get<iron::Image>("joy1").set_enabled(true);
  EXPECT_EQ(player.error_of("drag joy1 10 10 -1"), "seconds must lie in 0 … 86400: -1");
  EXPECT_EQ(player.error_of("drag joy1 10 10 1e308"), "seconds must lie in 0 … 86400: 1e308");
  EXPECT_EQ(player.error_of("drag joy1 1e39 10 1"), "dx must lie within ±1000000: 1e39");
}

}  // namespace

namespace {

// The 3D world through a camera at eye height looking down +z: a key ahead, one behind a building,
// one behind the camera, and one behind a car that drives by (what moves is looked past).
const char* kWorld = R"({"objects": [
  {"name": "Eye", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fov": 60}]},
  {"name": "Key", "position": [0, 1, 10], "components": [{"type": "Shape", "size": [0.5, 0.5, 0.5]}]},
  {"name": "Building", "position": [0, 3, 20], "components": [
    {"type": "Shape", "size": [6, 6, 2]}, {"type": "BoxCollider", "size": [6, 6, 2]}]},
  {"name": "KeyBehindTheBuilding", "position": [0, 1, 30], "components": [{"type": "Shape", "size": [0.5, 0.5, 0.5]}]},
  {"name": "KeyBehindTheCamera", "position": [0, 1, -10], "components": [{"type": "Shape", "size": [0.5, 0.5, 0.5]}]},
  {"name": "Car", "position": [5, 1, 10], "components": [
    {"type": "Shape", "size": [2, 1.5, 4]}, {"type": "BoxCollider", "size": [2, 1.5, 4]},
    {"type": "RigidBody", "kinematic": true, "gravity": false}]},
  {"name": "KeyBehindTheCar", "position": [10, 1, 20], "components": [{"type": "Shape", "size": [0.5, 0.5, 0.5]}]},
  {"name": "KeyOnTheEdge", "position": [10, 1.5, 10], "components": [{"type": "Shape", "size": [2, 0.5, 0.5]}]}
]})";

TEST(WorldSenses, VisibleSaysWhetherTheCameraSeesAnObjectAndWhere) {
  TestGame game{{{"World", kWorld}}};
  Player player{game.runtime()};
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      // 0.5 m at 10 m ahead, a little below the eye: a small square under the middle of the screen.
      {"Key", "visible Key drawn=1 rect=624,375,32,33 covered=-"},
      // In the view, but the building stands between the eye and its centre.
      {"KeyBehindTheBuilding", "visible KeyBehindTheBuilding drawn=0 rect=635,365,10,11 covered=Building"},
      {"KeyBehindTheCamera", "visible KeyBehindTheCamera drawn=0 rect=0,0,0,0 covered=-"},
      {"KeyBehindTheCar", "visible KeyBehindTheCar drawn=1 rect=940,368,23,16 covered=-"},
      // Half out of the view: its rectangle ends at the screen's edge.
      {"KeyOnTheEdge", "visible KeyOnTheEdge drawn=1 rect=1187,344,93,32 covered=-"},
  };
  for (const auto& c : cases) EXPECT_EQ(player.command(std::string("visible ") + c.name), c.line + std::string("\n"));
}

}  // namespace
