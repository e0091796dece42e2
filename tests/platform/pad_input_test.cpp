#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"
#include "support/test_game.h"

using testing_support::TestGame;
using Settings = std::vector<std::pair<std::string, std::string>>;

namespace {

// The robot's movement and camera sticks, the car's steering stick, and hold buttons for the
// trigger and the face buttons; "resume" stands in for a continue button under another name.
const char* kPadScene = R"({"objects": [
  {"name": "joy1", "components": [
    {"type": "UiRect", "anchor": "bottom_left", "width": 200, "height": 200}, {"type": "Joystick"}]},
  {"name": "joy2", "components": [
    {"type": "UiRect", "anchor": "bottom_right", "width": 200, "height": 200}, {"type": "Joystick"}]},
  {"name": "Steer", "components": [
    {"type": "UiRect", "anchor": "bottom_left", "width": 200, "height": 100}, {"type": "Joystick"}]},
  {"name": "Gas", "components": [
    {"type": "UiRect", "anchor": "right", "width": 100, "height": 100}, {"type": "HoldButton"}]},
  {"name": "Jump", "components": [
    {"type": "UiRect", "anchor": "right", "y": 120, "width": 100, "height": 100}, {"type": "HoldButton"}]},
  {"name": "Fly", "components": [
    {"type": "UiRect", "anchor": "right", "y": 240, "width": 100, "height": 100}, {"type": "HoldButton"}]},
  {"name": "resume", "components": [
    {"type": "UiRect", "anchor": "top", "width": 100, "height": 100}, {"type": "HoldButton"}]}]})";

class PadInputTest : public ::testing::Test {
 protected:
  TestGame game{{{"S", kPadScene}}};
  iron::UiInput input;
  const iron::UiScreen screen = iron::ui_screen(1280, 720);
  iron::Joystick& stick(const char* name) { return game.get<iron::Joystick>(name); }
  bool held(const char* name) { return game.get<iron::HoldButton>(name).held(); }
  void axis(const iron::KeyBindings& keys, const char* name, float value) {
    iron::InputEvent e{iron::InputEvent::Kind::kPadAxis, name};
    e.value = value;
    input.apply(game.scene(), keys, screen, e);
  }
  void button(const iron::KeyBindings& keys, const char* name, bool down) {
    using K = iron::InputEvent::Kind;
    input.apply(game.scene(), keys, screen, {down ? K::kPadDown : K::kPadUp, name});
  }
};

TEST_F(PadInputTest, SticksMoveTheirJoysticksPastTheDeadZone) {
  const iron::KeyBindings keys({});
  game.object("Steer").set_active(false);  // robot form: the left stick walks
  // Pad y grows downwards; the sticks' y grows upwards.
  struct Case {
    const char* axis;
    float value;
    const char* joystick;
    float x, y;
  } cases[] = {
      {"pad.leftx", 0.1f, "joy1", 0, 0},     {"pad.leftx", -0.1f, "joy1", 0, 0},
      {"pad.leftx", 1.0f, "joy1", 1, 0},     {"pad.leftx", 0.575f, "joy1", 0.5f, 0},
      {"pad.lefty", -1.0f, "joy1", 0, 1},    {"pad.righty", 1.0f, "joy2", 0, -1},
      {"pad.rightx", -0.575f, "joy2", -0.5f, 0},
  };
  for (const auto& c : cases) {
    axis(keys, c.axis, c.value);
    EXPECT_NEAR(stick(c.joystick).x(), c.x, 1e-5) << c.axis << " " << c.value;
    EXPECT_NEAR(stick(c.joystick).y(), c.y, 1e-5) << c.axis << " " << c.value;
    axis(keys, c.axis, 0.05f);  // back to rest, within the dead zone
    EXPECT_EQ(stick(c.joystick).x(), 0.0f) << c.axis;
    EXPECT_EQ(stick(c.joystick).y(), 0.0f) << c.axis;
  }
  // Both axes of a stick, and a key on the same joystick, add up.
  axis(keys, "pad.leftx", 1.0f);
  axis(keys, "pad.lefty", -1.0f);
  EXPECT_NEAR(stick("joy1").x(), std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(stick("joy1").y(), std::sqrt(0.5f), 1e-5);
  axis(keys, "pad.leftx", 0);
  EXPECT_NEAR(stick("joy1").x(), 0.0f, 1e-5);
  EXPECT_NEAR(stick("joy1").y(), 1.0f, 1e-5);
}

TEST_F(PadInputTest, TheFirstLiveControlOfTheListIsUsed) {
  const iron::KeyBindings keys({});
  // Car form: the left stick's x steers and the movement stick stays put.
  axis(keys, "pad.leftx", -1.0f);
  EXPECT_NEAR(stick("Steer").x(), -1.0f, 1e-5);
  EXPECT_EQ(stick("joy1").x(), 0.0f);
  axis(keys, "pad.leftx", 0);
  EXPECT_EQ(stick("Steer").x(), 0.0f);
  // Back is bound to "Continue resume"; this scene has only the second.
  button(keys, "pad.back", true);
  EXPECT_TRUE(held("resume"));
  button(keys, "pad.back", false);
  EXPECT_FALSE(held("resume"));
}

TEST_F(PadInputTest, TriggersHoldWhilePulledAndLetGoWhenReleased) {
  const iron::KeyBindings keys({});
  struct Step {
    float value;
    bool held;
  } steps[] = {{0.2f, false}, {0.45f, false}, {0.8f, true}, {0.4f, true}, {0.2f, false}, {1.0f, true}, {0.0f, false}};
  for (const auto& s : steps) {
    axis(keys, "pad.righttrigger", s.value);
    EXPECT_EQ(held("Gas"), s.held) << s.value;
  }
  // Losing the focus lets go of a pulled trigger as of everything else.
  axis(keys, "pad.righttrigger", 1.0f);
  input.apply(game.scene(), keys, screen, {iron::InputEvent::Kind::kFocusLost, ""});
  EXPECT_FALSE(held("Gas"));
}

TEST_F(PadInputTest, ButtonsFollowTheSettingsAndUnboundOnesDoNothing) {
  const iron::KeyBindings keys({{"pad.a", "Fly"}, {"pad.x", ""}, {"pad.dpleft", "joy2:left"}});
  button(keys, "pad.a", true);
  EXPECT_TRUE(held("Fly"));
  EXPECT_FALSE(held("Jump"));
  button(keys, "pad.a", false);
  EXPECT_FALSE(held("Fly"));
  for (const char* unbound : {"pad.x", "pad.guide"}) {
    button(keys, unbound, true);
    for (const char* b : {"Fly", "Jump", "Gas", "resume"}) EXPECT_FALSE(held(b)) << unbound << " " << b;
    button(keys, unbound, false);
  }
  button(keys, "pad.dpleft", true);
  EXPECT_NEAR(stick("joy2").x(), -1.0f, 1e-5);
  button(keys, "pad.dpleft", false);
  EXPECT_EQ(stick("joy2").x(), 0.0f);
  // A remapped axis: the left trigger pulls the camera up instead of braking.
  const iron::KeyBindings remapped(Settings{{"pad.lefttrigger", "joy2:up"}});
  axis(remapped, "pad.lefttrigger", 1.0f);
  EXPECT_NEAR(stick("joy2").y(), 1.0f, 1e-5);
}

TEST(PadBindings, DefaultsCoverTheUsualLayout) {
  const iron::KeyBindings keys({});
  using Names = std::vector<std::string>;
  // On a panel A answers as Return does, in play it jumps; the shoulders take the powers in their
  // order on screen (Power2 shows left of Power1), as keys 1 and 2 do.
  Names panel_default = keys.buttons_for("Return");
  panel_default.push_back("Jump");
  const std::pair<const char*, Names> cases[] = {
      {"pad.a", panel_default},      {"pad.x", {"Fly"}},
      {"pad.y", {"transfor_car", "transfor_Hero"}},
      {"pad.lefttrigger", {"Brake"}}, {"pad.leftshoulder", {"Power2"}}, {"pad.rightshoulder", {"Power1"}},
      {"pad.leftstick", {"Sprint"}}, {"pad.rightstick", {"Sprint"}},  {"pad.start", {"pause", "resume"}},
      {"pad.dpup", {"FlyUp"}},       {"pad.dpdown", {"FlyDown"}},
  };
  for (const auto& [pad, names] : cases) EXPECT_EQ(keys.buttons_for(pad), names) << pad;
  EXPECT_TRUE(iron::KeyBindings(Settings{{"key.pad.a", ""}}).buttons_for("pad.a").empty())
      << "the key form reaches pad names too";
}

}  // namespace
