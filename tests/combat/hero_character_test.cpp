// The hero's on-screen button gating by ground, air and flight, and the pickup heal.
#include <gtest/gtest.h>

#include "combat/HeroCharacter.h"
#include "mission/vGameController.h"
#include "pickups/Increase_Health.h"
#include "platform/ui/widgets.h"
#include "shared/attempt.h"
#include "support/test_game.h"

namespace {

using game::HeroCharacter;
using testing_support::TestGame;

constexpr double kOneStep = 0.02;

// Two objects carry a HeroCharacter and share the flight button. "Bare" starts inactive so that it
// doesn't switch that button while the tests of the full hero run.
const char* kHud = R"({"objects": [
  {"name": "Hero", "tag": "Player", "components": [{"type": "HeroCharacter",
     "Fly_button": "HUD/Fly", "Fly_buttons_Up": "HUD/Up", "Fly_buttons_Down": "HUD/Down",
     "mobile_inputs": "HUD/Joystick", "power1": "HUD/Power1", "power2": "HUD/Power2",
     "car_button": "HUD/Car", "burn_effect": "Hero/Burn"}],
   "children": [{"name": "Burn"}]},
  {"name": "Bare", "active": false, "components": [{"type": "HeroCharacter", "Fly_button": "HUD/Fly"}]},
  {"name": "HUD", "children": [
     {"name": "Fly", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Up", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Down", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Joystick"},
     {"name": "Power1", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Power2", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Car", "components": [{"type": "Image"}, {"type": "Button"}]}]}
]})";

// What the gating controls, read back from the scene.
struct Hud {
  // up_down stands for two images and pressable for three buttons, since the gating switches them
  // together. ground_controls is the joystick object, and burn is the hero's own child.
  bool fly, up_down, pressable, ground_controls, burn;
  bool operator==(const Hud&) const = default;
};

// Lets a failed comparison print the five readings by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Hud& h) {
  return os << "{fly " << h.fly << ", up/down " << h.up_down << ", pressable " << h.pressable
            << ", ground controls " << h.ground_controls << ", burn " << h.burn << "}";
}

struct HeroHud : ::testing::Test {
  TestGame g{{{"Play", kHud}}};
  HeroCharacter& hero() { return g.get<HeroCharacter>("Hero"); }
  iron::Image& image(const char* name) { return g.get<iron::Image>(std::string("HUD/") + name); }
  iron::Button& button(const char* name) { return g.get<iron::Button>(std::string("HUD/") + name); }

  // Puts all the controls into one known state before a frame. A control that still reads `on`
  // after a frame that should have switched it was left alone, which is how the cases tell
  // "switched off" from "not touched".
  void set_all(bool on) {
    for (const char* n : {"Fly", "Up", "Down", "Power1", "Power2", "Car"}) {
      image(n).set_enabled(on);
      button(n).pressable = on;
    }
    g.object("HUD/Joystick").set_active(on);
    g.object("Hero/Burn").set_active(on);
  }

  // Mixed readings (one image on, its twin off) come out as a failure of the comparison.
  Hud read() {
    auto same = [](bool a, bool b) {
      EXPECT_EQ(a, b) << "controls that are switched together differ";
      return a;
    };
    // The nested call compares Power1 with Power2 and then that value with Car, so a mismatch
    // among the three is reported and Power1's reading is returned.
    return {image("Fly").enabled(),
            same(image("Up").enabled(), image("Down").enabled()),
            same(same(button("Power1").pressable, button("Power2").pressable), button("Car").pressable),
            g.object("HUD/Joystick").active_self(),
            g.object("Hero/Burn").active_self()};
  }
};

TEST_F(HeroHud, GatingByStateAndMission) {
  // In the expected values, the flight button shows off the ground, the other buttons can be
  // pressed on the ground, and burn follows sprinting. Two readings can keep their starting state:
  // the up and down images in a jump, and the joystick on the ground after the win, which no
  // longer switches it on but doesn't hide it either.
  const struct {
    const char* name;
    bool grounded, sprinting, flying, mission_won, start_on;
    Hud want;
  } cases[] = {
      {"ground", true, true, false, false, false, {false, false, true, true, true}},
      {"ground, hiding what was shown", true, false, false, false, true, {false, false, true, true, false}},
      {"ground after the win", true, false, false, true, false, {false, false, true, false, false}},
      {"ground after the win leaves shown controls", true, false, false, true, true,
       {false, false, true, true, false}},
      {"jumping", false, true, false, false, false, {true, false, false, false, true}},
      {"jumping keeps the flight images as they were", false, false, false, false, true,
       {true, true, false, false, false}},
      {"flying", false, false, true, false, false, {true, true, false, false, false}},
      {"flying after the win", false, true, true, true, true, {true, true, false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::attempt(g.runtime()).Mission = c.mission_won;
    // The cases share one game, so the mission flag, the controls and the hero's states are all
    // set again before the frame. Otherwise a case would start from what the one before it left.
    set_all(c.start_on);
    hero().set_states(c.grounded, c.sprinting, c.flying);
    g.frames(1, kOneStep);
    EXPECT_EQ(read(), c.want);
  }
}

TEST_F(HeroHud, JumpFlyAndLand) {
  g.frames(1, kOneStep);
  // No state has been set yet, so this also checks that a hero starts out grounded and not
  // sprinting.
  EXPECT_EQ(read(), (Hud{false, false, true, true, false}));
  hero().set_states(false, false, false);
  g.frames(1, kOneStep);
  EXPECT_EQ(read(), (Hud{true, false, false, false, false}));
  hero().set_states(false, false, true);
  g.frames(1, kOneStep);
  EXPECT_EQ(read(), (Hud{true, true, false, false, false}));
  EXPECT_FALSE(button("Car").press()) << "a button that isn't pressable ignores the press";
  hero().set_states(true, false, false);
  g.frames(1, kOneStep);
  EXPECT_EQ(read(), (Hud{false, false, true, true, false}));
}

TEST_F(HeroHud, InCarFormTheButtonsKeepTheirState) {
  g.frames(1, kOneStep);
  g.object("Hero").set_active(false);  // the switch to the car deactivates the robot
  hero().set_states(false, true, true);
  g.frames(5, kOneStep);
  // The states set above would give the flying result with burn on. The ground result remains
  // because an inactive hero isn't updated.
  EXPECT_EQ(read(), (Hud{false, false, true, true, false}));
}

TEST_F(HeroHud, MissingReferencesAreSkipped) {
  // "Bare" has only its flight button; the rest are empty and must not be touched.
  g.object("Hero").set_active(false);
  g.object("Bare").set_active(true);
  set_all(true);
  g.get<HeroCharacter>("Bare").set_states(true, true, false);
  g.frames(1, kOneStep);
  // The up and down images are the telling part: a fully wired hero on the ground hides them, and
  // here they stay on because "Bare" has no reference to them. The joystick, the pressable buttons
  // and burn would be on for a sprinting hero either way.
  EXPECT_EQ(read(), (Hud{false, true, true, true, true}));
}

TEST_F(HeroHud, PendingHealAddsFifteenOnceWithoutCap) {
  hero().health = 95;
  game::Increase_Health::wide(g.runtime()).increasehealth = true;
  g.frames(1);
  // 95 + 15 = 110, not held at 100.
  EXPECT_FLOAT_EQ(hero().health, 110.0f);
  EXPECT_FALSE(game::Increase_Health::wide(g.runtime()).increasehealth);
  // The heal cleared the flag as it was used, so these frames find nothing pending. A flag left
  // set would add 15 in each of them.
  g.frames(3);
  EXPECT_FLOAT_EQ(hero().health, 110.0f);
}

}  // namespace
