/*
 * Drives simulated fingers, mouse, keys and wheel through the UI input layer and checks which
 * control reacts and how. Small JSON scenes are loaded into a TestGame. A test then sends down,
 * move and up events under a pointer id or key name, and reads the outcome from a PressLog or from
 * the control's own value. A press spans several calls on one UiInput, so the down must come
 * before the matching move or up. Later tests send the same input as window events in pixels, and
 * the last ones cover scrolled content, clipping and scroll limits.
 */
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/sight.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

/// Records what the pointer does to its object: "down", "up" and "click" (its bound operation).
class PressLog : public iron::Component {
 public:
  std::vector<std::string> seen;
  // Runs on both edges of a press, while "click" arrives separately through the button's onClick
  // list. The order in the log therefore tells a completed press ("down", "up", "click") from a
  // cancelled one ("down", "up").
  void on_press(bool down) override { seen.push_back(down ? "down" : "up"); }
  void Click() { seen.push_back("click"); }
  // Exposes Click by name, which is how the scene's "call": "Click" entries reach it.
  static void declare(iron::Fields<PressLog>& f) { IRON_OPS(f, Click); }
};
IRON_COMPONENT(PressLog);

// Two buttons on the reference screen; "Top" overlaps "Under" on 600 … 700 × 300 … 400.
const char* kButtons = R"({"objects": [
  {"name": "Under", "components": [
    {"type": "UiRect", "anchor": "top_left", "x": 500, "y": 300, "width": 200, "height": 100},
    {"type": "Button", "onClick": [{"target": "Under", "call": "Click"}]}, {"type": "PressLog"}]},
  {"name": "Top", "components": [
    {"type": "UiRect", "anchor": "top_left", "x": 600, "y": 300, "width": 200, "height": 100},
    {"type": "Button", "onClick": [{"target": "Top", "call": "Click"}]}, {"type": "PressLog"}]},
  {"name": "pause", "components": [
    {"type": "UiRect", "anchor": "top_right", "width": 80, "height": 80},
    {"type": "Button", "onClick": [{"target": "pause", "call": "Click"}]}, {"type": "PressLog"}]},
  {"name": "Volume", "components": [
    {"type": "UiRect", "anchor": "top_left", "x": 100, "y": 600, "width": 400, "height": 40},
    {"type": "Slider", "min": 0, "max": 2, "value": 2}]},
  {"name": "joy1", "components": [
    {"type": "UiRect", "anchor": "bottom_left", "x": 0, "y": 0, "width": 200, "height": 200},
    {"type": "Joystick"}]},
  {"name": "Sprint", "components": [
    {"type": "UiRect", "anchor": "bottom_right", "width": 100, "height": 100}, {"type": "HoldButton"}]}]})";

// GoogleTest builds a new fixture for each test, so logs, held pointers and control values start
// fresh every time. With the 1280 × 720 screen, the coordinates in the tests are the same units as
// the JSON rectangles.
class UiInputTest : public ::testing::Test {
 protected:
  TestGame game{{{"S", kButtons}}};
  iron::UiInput input;
  const iron::UiScreen screen = iron::ui_screen(1280, 720);
  // Returns a reference into the live component, so each call sees everything logged so far. The
  // log is never cleared within a test, so later expectations must include earlier entries.
  std::vector<std::string>& log(const char* name) { return game.get<PressLog>(name).seen; }
  using Seen = std::vector<std::string>;
};

TEST_F(UiInputTest, AFingerPressesOnLiftingOverTheButtonAndHoldsItMeanwhile) {
  input.pointer_down(game.scene(), "finger1", screen, 550, 350);
  EXPECT_EQ(log("Under"), Seen{"down"});
  EXPECT_TRUE(input.held(game.object("Under")));
  input.pointer_up("finger1", screen, 560, 360);
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(log("Under"), (Seen{"down", "up", "click"}));
  EXPECT_FALSE(input.held(game.object("Under")));
  // A completed press also leaves the button as the runtime's selected UI object.
  EXPECT_EQ(game.runtime().selected_ui().get(), &game.object("Under"));
}

TEST_F(UiInputTest, SlidingOffBeforeLiftingCancelsThePress) {
  input.pointer_down(game.scene(), "mouse", screen, 550, 350);
  // (100, 100) lies outside Under's 500 … 700 × 300 … 400, so the lift that follows gives "up"
  // without "click".
  input.pointer_move("mouse", screen, 100, 100);
  input.pointer_up("mouse", screen, 100, 100);
  EXPECT_EQ(log("Under"), (Seen{"down", "up"}));
}

TEST_F(UiInputTest, TheTopmostControlTakesThePointerAndEmptyScreenTakesNothing) {
  // x = 650 is inside both buttons. Top comes later in the scene's object list and lies in front,
  // so it alone gets the press.
  input.pointer_down(game.scene(), "mouse", screen, 650, 350);
  input.pointer_up("mouse", screen, 650, 350);
  EXPECT_EQ(log("Top"), (Seen{"down", "up", "click"}));
  EXPECT_TRUE(log("Under").empty());
  input.pointer_down(game.scene(), "mouse", screen, 50, 50);
  input.pointer_up("mouse", screen, 50, 50);
  EXPECT_TRUE(log("Under").empty());
}

TEST_F(UiInputTest, NotPressableOrInactiveButtonsIgnoreFingers) {
  game.get<iron::Button>("Top").pressable = false;
  input.pointer_down(game.scene(), "mouse", screen, 650, 350);
  input.pointer_up("mouse", screen, 650, 350);
  EXPECT_TRUE(log("Top").empty());
  EXPECT_TRUE(log("Under").empty()) << "a not-pressable button still covers what is under it";

  // Under's log is still empty from the first half, so the full sequence expected below can only
  // come from this second press.
  game.object("Top").set_active(false);
  input.pointer_down(game.scene(), "mouse", screen, 650, 350);
  input.pointer_up("mouse", screen, 650, 350);
  EXPECT_EQ(log("Under"), (Seen{"down", "up", "click"})) << "an inactive button lets the pointer through";
}

TEST_F(UiInputTest, TwoFingersHoldTwoButtonsIndependently) {
  input.pointer_down(game.scene(), "finger1", screen, 550, 350);
  // The pause button is anchored top right and covers 1200 … 1280 × 0 … 80, so this second finger
  // lands on it while the first still holds Under.
  input.pointer_down(game.scene(), "finger2", screen, 1250, 30);
  input.pointer_up("finger2", screen, 1250, 30);
  EXPECT_EQ(log("pause"), (Seen{"down", "up", "click"}));
  EXPECT_TRUE(input.held(game.object("Under")));
  input.release_all();
  EXPECT_EQ(log("Under"), (Seen{"down", "up"})) << "letting go of everything presses nothing";
}

TEST_F(UiInputTest, AHeldSliderFollowsThePointerWithinItsRange) {
  auto& volume = game.get<iron::Slider>("Volume");
  // The track runs from x = 100 to 500 for values 0 to 2, so x = 400 gives (400 - 100) / 400 * 2 =
  // 1.5. Positions beyond either end stay at the nearest limit, as with 900 and -50.
  struct Case {
    float x, value;
  } cases[] = {{100, 0.0f}, {300, 1.0f}, {400, 1.5f}, {900, 2.0f}, {-50, 0.0f}};
  // The slider starts at 2, so reading 0.5 right after the press shows that pressing alone sets
  // the value, with no move needed: (200 - 100) / 400 * 2 = 0.5.
  input.pointer_down(game.scene(), "mouse", screen, 200, 620);
  EXPECT_FLOAT_EQ(volume.value(), 0.5f);
  for (const auto& c : cases) {
    input.pointer_move("mouse", screen, c.x, 620);
    EXPECT_FLOAT_EQ(volume.value(), c.value) << "x=" << c.x;
  }
}

TEST_F(UiInputTest, KeysPressTheirBoundButtonAsAFingerWould) {
  // An empty settings list leaves the default bindings in force, and Escape is bound to "pause" by
  // default.
  const iron::KeyBindings keys({});
  input.key_down(game.scene(), keys, screen, "Escape");
  EXPECT_TRUE(input.held(game.object("pause")));
  input.key_up("Escape");
  EXPECT_EQ(log("pause"), (Seen{"down", "up", "click"}));
  input.key_down(game.scene(), keys, screen, "J");  // bound to "Attack", which this scene lacks
  input.key_up("J");
  EXPECT_TRUE(log("Under").empty());
}

TEST_F(UiInputTest, AKeyPressesOnlyAButtonThePlayerSeesAndFindsTaggedOnes) {
  // A binding lists its candidates separated by spaces, and an entry starting with # is looked up
  // by tag instead of by name.
  const iron::KeyBindings keys(std::vector<std::pair<std::string, std::string>>{{"key.K", "Under #Chosen"}});
  // Top is 200 wide like Under, so moving its left edge from 600 to 500 makes the two rectangles
  // coincide and leaves no part of Under showing.
  game.get<iron::UiRect>("Top").x = 500;  // Top now lies over all of Under
  game.object("pause").set_tag("Chosen");
  input.key_down(game.scene(), keys, screen, "K");
  input.key_up("K");
  EXPECT_TRUE(log("Under").empty()) << "a button under a panel is not pressed";
  EXPECT_EQ(log("pause"), (Seen{"down", "up", "click"})) << "the next control the key names is";
}

TEST_F(UiInputTest, AControlWhoseImageIsOffTakesNeitherFingersNorKeysAndWhatIsUnderItDoes) {
  // The other tests show Top and pause taking input with no Image at all. It is an Image that is
  // present but disabled that takes a control out of play.
  game.object("Top").add<iron::Image>().set_enabled(false);
  game.object("pause").add<iron::Image>().set_enabled(false);
  const iron::KeyBindings keys({});
  // Top spans 600 … 800 and Under ends at 700, so a press that ignored the image's state would
  // show up in Top's log.
  input.pointer_down(game.scene(), "finger", screen, 750, 350);  // only Top is here
  input.pointer_up("finger", screen, 750, 350);
  input.key_down(game.scene(), keys, screen, "Escape");
  input.key_up("Escape");
  EXPECT_TRUE(log("Top").empty());
  EXPECT_TRUE(log("pause").empty());
  input.pointer_down(game.scene(), "finger", screen, 650, 350);  // where Top would cover Under
  input.pointer_up("finger", screen, 650, 350);
  EXPECT_EQ(log("Under"), (Seen{"down", "up", "click"}));
}

TEST_F(UiInputTest, TapPressesTheFirstLivePressableButtonNamed) {
  game.object("pause").set_active(false);
  // tap is called on the class and needs no pointer, key or screen. It tries the names in order,
  // skips the inactive pause button, and delivers the whole down, up and click sequence to Top in
  // one call.
  EXPECT_TRUE(iron::UiInput::tap(game.scene(), {"pause", "Top", "Under"}));
  EXPECT_EQ(log("Top"), (Seen{"down", "up", "click"}));
  EXPECT_TRUE(log("Under").empty());
  game.get<iron::Button>("Top").pressable = false;
  game.get<iron::Button>("Under").pressable = false;
  // Nothing is pressed and the result is false when the named buttons are not pressable or do not
  // exist.
  EXPECT_FALSE(iron::UiInput::tap(game.scene(), {"Top", "Under", "Missing"}));
}

TEST(KeyBindings, SettingsRemapAddAndUnbindKeys) {
  // Only settings prefixed with "key." act as bindings. A value replaces that key's default,
  // spaces separate several buttons, and an empty value unbinds the key.
  const iron::KeyBindings keys({{"key.Escape", "menu_back"},
                                {"key.K", "Attack Power1"},
                                {"key.J", ""},
                                {"store_url", "https://example.invalid"}});
  using Names = std::vector<std::string>;
  EXPECT_EQ(keys.buttons_for("Escape"), Names{"menu_back"});
  EXPECT_EQ(keys.buttons_for("K"), (Names{"Attack", "Power1"}));
  EXPECT_TRUE(keys.buttons_for("J").empty());
  EXPECT_EQ(keys.buttons_for("Space"), Names{"Jump"}) << "keys not in the settings keep their defaults";
  EXPECT_EQ(keys.buttons_for("T"), (Names{"transfor_car", "transfor_Hero"}));
  EXPECT_TRUE(keys.buttons_for("store_url").empty());
}

TEST_F(UiInputTest, AFingerDeflectsAJoystickFromItsCentreAndLiftingCentresIt) {
  auto& stick = game.get<iron::Joystick>("joy1");
  // The stick spans 0 … 200 × 520 … 720; its centre is (100, 620).
  struct Case {
    // Deflection is the offset from the centre divided by the half size of 100, with y growing
    // upwards although screen y grows downwards. (50, 670) is 50 left and 50 below the centre,
    // which gives (-0.5, -0.5).
    float x, y, ax, ay;
  } cases[] = {{100, 620, 0, 0}, {200, 620, 1, 0}, {100, 570, 0, 0.5f}, {50, 670, -0.5f, -0.5f}};
  input.pointer_down(game.scene(), "finger1", screen, 100, 620);
  for (const auto& c : cases) {
    input.pointer_move("finger1", screen, c.x, c.y);
    EXPECT_NEAR(stick.x(), c.ax, 1e-5) << c.x << "," << c.y;
    EXPECT_NEAR(stick.y(), c.ay, 1e-5) << c.x << "," << c.y;
  }
  input.pointer_up("finger1", screen, 50, 670);
  EXPECT_EQ(stick.x(), 0.0f);
  EXPECT_EQ(stick.y(), 0.0f);
}

TEST_F(UiInputTest, AStickSwitchedOffUnderTheFingerCentresWhenTheFingerLifts) {
  auto& stick = game.get<iron::Joystick>("joy1");
  input.pointer_down(game.scene(), "finger1", screen, 100, 620);
  input.pointer_move("finger1", screen, 200, 620);
  ASSERT_EQ(stick.x(), 1.0f);
  // The stick goes inactive while finger1 still holds it at full right. The lift must still reach
  // it, or it would stay deflected once switched back on.
  game.object("joy1").set_active(false);
  input.pointer_up("finger1", screen, 200, 620);
  EXPECT_EQ(stick.x(), 0.0f);
  EXPECT_EQ(stick.y(), 0.0f);
}

TEST_F(UiInputTest, ADragOnTheOpenSceneWorksTheDragStickFromWhereItBegan) {
  // The "key.drag" setting names the stick that is worked by drags starting on no control.
  const iron::KeyBindings keys(std::vector<std::pair<std::string, std::string>>{{"key.drag", "joy1"}});
  const iron::UiScreen half = iron::ui_screen(640, 360);  // window pixels are half reference pixels
  auto& stick = game.get<iron::Joystick>("joy1");
  // Takes reference coordinates and scales them to window pixels, so the numbers below can be
  // compared with the scene's rectangles. It goes through apply, the same entry point that window
  // events use.
  auto event = [&](iron::InputEvent::Kind kind, float x, float y) {
    input.apply(game.scene(), keys, half, {kind, "mouse", x * half.scale, y * half.scale});
  };
  using K = iron::InputEvent::Kind;
  event(K::kPointerDown, 900, 150);  // on no control
  EXPECT_EQ(stick.x(), 0.0f);
  // The push is measured from where the drag began, not from the stick's own centre. A full push
  // is 120 reference units, so moving 60 to the right gives 0.5.
  event(K::kPointerMove, 960, 150);
  EXPECT_NEAR(stick.x(), 0.5f, 1e-5);
  // Back at the starting x and 120 below the starting y, which is a full push downwards.
  event(K::kPointerMove, 900, 270);
  EXPECT_NEAR(stick.y(), -1.0f, 1e-5) << "a full push down";
  event(K::kPointerMove, 2000, 150);
  EXPECT_NEAR(stick.x(), 1.0f, 1e-5) << "no further than a full push";
  event(K::kPointerUp, 2000, 150);
  EXPECT_EQ(stick.x(), 0.0f);

  // The point is in the area where Top covers Under. The later move leaves the button, yet the
  // drag does not pass over to the stick.
  event(K::kPointerDown, 650, 350);  // on a button: the button takes it, not the stick
  event(K::kPointerMove, 900, 350);
  EXPECT_EQ(stick.x(), 0.0f);
  event(K::kPointerUp, 900, 350);

  game.object("joy1").set_active(false);
  event(K::kPointerDown, 900, 150);
  event(K::kPointerMove, 960, 150);
  EXPECT_EQ(stick.x(), 0.0f) << "a hidden stick is not worked";
}

TEST_F(UiInputTest, MovementKeysPushTheStickTogetherAndLetGoOneByOne) {
  const iron::KeyBindings keys({});
  auto& stick = game.get<iron::Joystick>("joy1");
  input.key_down(game.scene(), keys, screen, "W");  // "Gas" is not in this scene, so the stick takes it
  input.key_down(game.scene(), keys, screen, "D");
  // Two keys at right angles are scaled to a combined length of 1, so a diagonal push is no
  // stronger than a straight one: 0.7071² + 0.7071² = 1.
  const float diagonal = std::sqrt(0.5f);
  EXPECT_NEAR(stick.x(), diagonal, 1e-5);
  EXPECT_NEAR(stick.y(), diagonal, 1e-5);
  // The push is worked out again from the keys still held, so D alone goes from 0.7071 back to a
  // full 1.
  input.key_up("W");
  EXPECT_NEAR(stick.x(), 1.0f, 1e-5);
  EXPECT_NEAR(stick.y(), 0.0f, 1e-5);
  input.key_up("D");
  EXPECT_EQ(stick.x(), 0.0f);
  EXPECT_EQ(stick.y(), 0.0f);
}

TEST_F(UiInputTest, HoldButtonsAreHeldWhileAFingerOrKeyIsDown) {
  auto& sprint = game.get<iron::HoldButton>("Sprint");
  // Sprint is anchored bottom right and covers 1180 … 1280 × 620 … 720, so this is its centre.
  input.pointer_down(game.scene(), "finger3", screen, 1230, 670);
  EXPECT_TRUE(sprint.held());
  input.pointer_up("finger3", screen, 1230, 670);
  EXPECT_FALSE(sprint.held());
  const iron::KeyBindings keys({});
  input.key_down(game.scene(), keys, screen, "Left Shift");
  EXPECT_TRUE(sprint.held());
  input.key_up("Left Shift");
  EXPECT_FALSE(sprint.held());
}

}  // namespace

namespace {

// Reopening the unnamed namespace in the same source file continues the earlier one, which is why
// the fixture and PressLog are still visible here.
TEST_F(UiInputTest, WindowEventsArriveInPixelsAndLosingFocusPausesLikeThePauseButton) {
  using K = iron::InputEvent::Kind;
  const iron::KeyBindings keys({});
  const iron::UiScreen half = iron::ui_screen(640, 360);  // a window half the reference size
  // A finger lifts on "Under" (reference 550, 350 is pixel 275, 175 here).
  for (const auto& e : {iron::InputEvent{K::kPointerDown, "finger1", 275, 175},
                        iron::InputEvent{K::kPointerUp, "finger1", 275, 175}})
    EXPECT_TRUE(input.apply(game.scene(), keys, half, e));
  EXPECT_EQ(log("Under"), (Seen{"down", "up", "click"}));

  // A second finger is left holding Under, so losing focus has two things to do: let go of it
  // without a click, and then press pause.
  input.apply(game.scene(), keys, half, {K::kPointerDown, "finger2", 275, 175});
  EXPECT_TRUE(input.apply(game.scene(), keys, half, {K::kFocusLost, "", 0, 0}));
  EXPECT_EQ(log("Under"), (Seen{"down", "up", "click", "down", "up"})) << "the held button is let go, not pressed";
  EXPECT_EQ(log("pause"), (Seen{"down", "up", "click"}));

  // The result of apply tells the caller whether the event was dealt with here. Only the quit
  // event comes back false in this test.
  EXPECT_FALSE(input.apply(game.scene(), keys, half, {K::kQuit, "", 0, 0})) << "quitting is the caller's";
}

}  // namespace

namespace {

// A list 300 × 200 at (100, 100), tinted so a finger can find it, over content 600 tall; its third
// row is below the fold.
const char* kList = R"({"objects": [
  {"name": "List", "components": [
     {"type": "UiRect", "anchor": "top_left", "x": 100, "y": 100, "width": 300, "height": 200, "opacity": 0.3},
     {"type": "ScrollView", "content": "List/Content", "viewportHeight": 200, "contentHeight": 600}],
   "children": [{"name": "Content", "components": [
       {"type": "UiRect", "anchor": "top_left", "width": 300, "height": 600, "opacity": 0}],
     "children": [{"name": "Row3", "components": [
       {"type": "UiRect", "anchor": "top_left", "x": 0, "y": 400, "width": 300, "height": 100},
       {"type": "Button"}]}]}]}]})";

TEST(UiScroll, ContentMovesWithThePositionAndOnlyItsVisiblePartTakesThePointer) {
  TestGame game({{"S", kList}});
  const iron::UiScreen screen = iron::ui_screen(1280, 720);
  auto& view = game.get<iron::ScrollView>("List");
  iron::SceneObject& row = game.object("List/Content/Row3");
  // At position 0 the row sits at 100 + 400 = 500, while the list shows only 100 … 300. (150, 550)
  // is inside the row's box but outside the visible part, so no target is found.
  EXPECT_FLOAT_EQ(iron::ui_box(row, screen).y, 500);
  EXPECT_EQ(iron::ui_pointer_target(game.scene(), screen, 150, 550), nullptr) << "below the fold";
  // Position runs from 0 at the top to 1 at the bottom. The travel is content minus viewport, 600
  // - 200 = 400, so position 1 lifts the row from 500 to 100.
  view.set_position(1);
  EXPECT_FLOAT_EQ(iron::ui_box(row, screen).y, 100);
  EXPECT_EQ(iron::ui_pointer_target(game.scene(), screen, 150, 150), &row);
  // The clip of a row is the list's visible area, 100 … 300, and not the row's own height of 100.
  const iron::UiBox clip = iron::ui_clip(row, screen);
  EXPECT_FLOAT_EQ(clip.y, 100);
  EXPECT_FLOAT_EQ(clip.h, 200);
}

TEST(UiScroll, DraggingAndTheWheelScrollWithinTheContent) {
  TestGame game({{"S", kList}});
  const iron::UiScreen screen = iron::ui_screen(1280, 720);
  auto& view = game.get<iron::ScrollView>("List");
  iron::UiInput input;
  input.pointer_down(game.scene(), "finger1", screen, 200, 250);
  // Moving the finger up advances the position by the distance over the travel: 100 / 400 = 0.25.
  input.pointer_move("finger1", screen, 200, 150);  // the finger pulls the content up 100 of 400
  EXPECT_FLOAT_EQ(view.position(), 0.25f);
  input.pointer_move("finger1", screen, 200, -900);
  EXPECT_FLOAT_EQ(view.position(), 1.0f) << "not past the end";
  input.pointer_up("finger1", screen, 200, -900);

  // One wheel step moves the content by 60 units, so the position drops by 60 / 400 from 1 to
  // 0.85.
  input.wheel(game.scene(), screen, 200, 200, 1);  // away from the player: towards the top
  EXPECT_FLOAT_EQ(view.position(), 1.0f - 60.0f / 400);
  // (900, 600) is outside the list, so the position must stay at the value the previous step left.
  input.wheel(game.scene(), screen, 900, 600, 1);
  EXPECT_FLOAT_EQ(view.position(), 1.0f - 60.0f / 400) << "the wheel elsewhere scrolls nothing";
}

}  // namespace
