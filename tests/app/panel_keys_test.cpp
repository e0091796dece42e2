// Every panel of every scene answers the keyboard and the pad: Return (pad A) presses its default
// (OK, Continue, Yes on a question that wipes nothing), Esc (pad B) its way back or out, pressed
// through the console's `key`, the keyboard's own path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/ui/ui_input.h"
#include "support/player.h"
#include "support/shipped_scene.h"

using testing_support::Player;

namespace {

// Starts shipped scenes, drives them with console lines and taps, and checks what is drawn, which
// scene runs or whether a quit was requested. The panel checks are rows of one table, and a single
// loop plays each row in a fresh runtime: setup, key, a few frames, then the check. The setups
// build on kPlaying, which gets past the briefing. The later tests follow the pause menu's exit
// question, the order of the power keys, and the hints and help texts that change with the device
// last used.
struct PanelKey {
  const char* scene;
  int mission;
  std::vector<std::string> setup;  // what a player does first to bring the panel up
  const char* key;
  // For "quit" the loop reads the runtime's quit flag and leaves expect unused, so those rows keep
  // it empty.
  const char* check;    // a console line, or "quit"
  const char* expect;   // part of what it prints
};

// Return presses the briefing's Continue, so setups that start with these lines end up in running
// play.
const std::vector<std::string> kPlaying = {"frames 2", "key Return", "run 0.5"};
// The first list is taken by value, so adding steps leaves the shared setup it came from
// unchanged.
std::vector<std::string> then(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}
// Globals in one file are initialised from top to bottom, so kPlaying must stay above the lists
// that copy it, and kPaused above the table.
const std::vector<std::string> kPaused = then(kPlaying, {"key Escape", "frames 1"});
// These are the three enemies of mission 1, so the rows that use this must start that mission. The
// wait goes just past the 4.5 s at which the complete screen comes up.
const std::vector<std::string> kWon = then(
    kPlaying, {"damage Enemy1_1 100", "damage Enemy1_2 100", "damage Enemy1_3 100", "run 4.6"});
const std::vector<std::string> kLost = then(kPlaying, {"damage Hero1 10000", "run 6"});
// The enemy names carry the mission number, so this list works with mission 4 only, where the fall
// of these two leads to the story.
const std::vector<std::string> kStory = {"frames 2", "key Return", "run 0.5", "damage Enemy4_1 100",
                                         "damage Enemy4_2 100", "run 8"};
const std::vector<std::string> kRateBox = {"tap rate_exit", "frames 1"};
// Declining to rate leads on to the exit question, which is how this setup reaches exit_yes.
const std::vector<std::string> kExitBox = {"tap rate_exit", "tap rate_no_exit", "frames 1"};
// Buy on the next hero brings up the coin offer, which the rows recognise by its WatchVideo
// button.
const std::vector<std::string> kBuyBox = {"tap NextItem", "frames 30", "tap Buy", "frames 1"};

// For example, the MainMenu row with kRateBox and Escape taps rate_exit, waits a frame, presses
// Esc and then needs "visible exit_yes" to print drawn=1. On questions that wipe or skip, Return
// expects drawn=1, meaning that the question is still open because no answer was pressed.
const PanelKey kPanelKeys[] = {
    // Main menu, its rate box and its exit question.
    {"MainMenu", 1, {}, "Return", "scene", "scene InappScene"},
    {"MainMenu", 1, {}, "Escape", "visible rate_yes", "drawn=1"},
    {"MainMenu", 1, kRateBox, "Return", "get rated", "rated=1"},
    {"MainMenu", 1, kRateBox, "Escape", "visible exit_yes", "drawn=1"},
    {"MainMenu", 1, kExitBox, "Escape", "visible exit_yes", "drawn=0"},
    {"MainMenu", 1, kExitBox, "Return", "quit", ""},
    {"MainMenu", 1, {}, "pad.a", "scene", "scene InappScene"},
    {"MainMenu", 1, kExitBox, "pad.b", "visible exit_yes", "drawn=0"},
    // Hero selection, its coin offer and its reset question, which wipes: no default.
    {"InappScene", 1, {}, "Return", "scene", "scene LevelManager"},
    {"InappScene", 1, {}, "Escape", "scene", "scene MainMenu"},
    {"InappScene", 1, kBuyBox, "Escape", "visible WatchVideo", "drawn=0"},
    {"InappScene", 1, kBuyBox, "Return", "visible WatchVideo", "drawn=0"},
    {"InappScene", 1, {"tap Reset", "frames 1"}, "Escape", "visible Reset_yes", "drawn=0"},
    {"InappScene", 1, {"tap Reset", "frames 1"}, "Return", "visible Reset_yes", "drawn=1"},
    // Level select: Return plays the next open mission; its three questions wipe or skip.
    {"LevelManager", 1, {}, "Return", "scene", "scene Loading"},
    {"LevelManager", 1, {}, "Escape", "scene", "scene InappScene"},
    {"LevelManager", 1, {"tap Reset", "frames 1"}, "Escape", "visible Reset_yes", "drawn=0"},
    {"LevelManager", 1, {"tap Reset", "frames 1"}, "Return", "visible Reset_yes", "drawn=1"},
    {"LevelManager", 1, {"tap ResetLevel", "frames 1"}, "Escape", "visible ResetLevel_yes", "drawn=0"},
    {"LevelManager", 1, {"tap ResetLevel", "frames 1"}, "Return", "visible ResetLevel_yes", "drawn=1"},
    {"LevelManager", 1, {"tap NextLevelOpen", "frames 1"}, "Escape", "visible NextLevelOpen_yes", "drawn=0"},
    {"LevelManager", 1, {"tap NextLevelOpen", "frames 1"}, "Return", "visible NextLevelOpen_yes", "drawn=1"},
    // The loading screen's how-to-play.
    {"Loading", 1, {"frames 2"}, "Return", "visible ok", "drawn=0"},
    // Play: the briefing, the pause and its exit question, settings, the story, the results.
    {"MainScene", 1, {"frames 2"}, "Return", "visible Continue", "drawn=0"},
    {"MainScene", 1, {"frames 2"}, "pad.a", "visible Continue", "drawn=0"},
    {"MainScene", 1, kPlaying, "Escape", "visible resume", "drawn=1"},
    {"MainScene", 1, kPlaying, "pad.start", "visible resume", "drawn=1"},
    {"MainScene", 1, kPaused, "Escape", "visible resume", "drawn=0"},
    {"MainScene", 1, kPaused, "Return", "visible resume", "drawn=0"},
    {"MainScene", 1, kPaused, "pad.start", "visible resume", "drawn=0"},
    {"MainScene", 1, then(kPaused, {"tap exit", "frames 1"}), "Escape", "visible resume", "drawn=1"},
    {"MainScene", 1, then(kPaused, {"tap exit", "frames 1"}), "Return", "quit", ""},
    {"MainScene", 1, then(kPlaying, {"tap setting_btn", "frames 1"}), "Escape", "visible settings_close", "drawn=0"},
    {"MainScene", 1, then(kPlaying, {"tap setting_btn", "frames 1"}), "Return", "visible settings_close", "drawn=0"},
    {"MainScene", 4, kStory, "Return", "visible story_continue", "drawn=0"},
    {"MainScene", 1, kWon, "Return", "scene", "scene LevelManager"},
    {"MainScene", 1, kWon, "Escape", "scene", "scene MainMenu"},
    {"MainScene", 1, kLost, "Return", "scene", "scene Loading"},
    {"MainScene", 1, kLost, "Escape", "scene", "scene MainMenu"},
};

TEST(PanelKeys, EveryPanelAnswersItsDefaultAndBackKeys) {
  for (const PanelKey& row : kPanelKeys) {
    std::string steps;
    for (auto& s : row.setup) steps += s + "; ";
    SCOPED_TRACE(std::string(row.scene) + " mission " + std::to_string(row.mission) + ": " + steps + "key " + row.key);
    // A row can change the scene, spend the store's values or ask to quit, so none may inherit the
    // runtime of the row before.
    auto runtime = testing_support::start_shipped_scene(row.mission, row.scene);
    Player player(*runtime);
    // The menus get 3.5 s before their setup; the rows for play and loading bring their own
    // waiting, as their setups begin with "frames 2".
    if (std::string(row.scene) != "MainScene" && std::string(row.scene) != "Loading") player.run(3.5);
    for (auto& line : row.setup) player.command(line);
    player.command(std::string("key ") + row.key);
    player.command("frames 3");
    if (std::string(row.check) == "quit") {
      EXPECT_TRUE(runtime->quit_requested());
      continue;
    }
    // Outside the quit rows a key must not end the game, even if the check below would still pass.
    EXPECT_FALSE(runtime->quit_requested());
    EXPECT_NE(player.command(row.check).find(row.expect), std::string::npos) << player.command(row.check);
  }
}

TEST(PanelKeys, ThePauseMenusExitAsksBeforeQuitting) {
  auto runtime = testing_support::start_shipped_scene(1);
  Player player(*runtime);
  for (auto& line : kPaused) player.command(line);
  // The box is read before the tap because the later press needs the place where Exit was, once
  // the question has replaced the menu.
  const testing_support::Sight exit = player.visible("exit");
  ASSERT_TRUE(exit.drawn);
  player.tap("exit");
  player.command("frames 1");
  EXPECT_FALSE(runtime->quit_requested());
  EXPECT_TRUE(player.drawn("exit_yes"));
  // A second press where Exit was lands on neither answer.
  player.tap_at(float(exit.x + exit.w / 2), float(exit.y + exit.h / 2));
  player.command("frames 1");
  EXPECT_FALSE(runtime->quit_requested());
  EXPECT_TRUE(player.drawn("exit_yes"));
  player.tap("exit_no");
  player.command("frames 1");
  EXPECT_FALSE(runtime->quit_requested());
  EXPECT_TRUE(player.drawn("resume")) << "still paused";
  player.tap("exit");
  player.tap("exit_yes");
  EXPECT_TRUE(runtime->quit_requested());
}

TEST(PanelKeys, KeysOneAndTwoTakeThePowersInTheirOrderOnScreen) {
  auto runtime = testing_support::start_shipped_scene(1);
  Player player(*runtime);
  for (auto& line : kPlaying) player.command(line);
  for (const char* name : {"Power1", "Power2"}) runtime->scene().find_any(name)->set_active(true);
  player.command("frames 1");
  const iron::KeyBindings keys(runtime->config().settings);
  struct Key {
    const char* key;
    const char* pad;
  };
  // Starting below zero lets the first power pass even at the left edge, x = 0.
  int last_x = -1;
  for (const Key& k : {Key{"1", "pad.leftshoulder"}, Key{"2", "pad.rightshoulder"}}) {
    SCOPED_TRACE(k.key);
    // The button comes from the bindings and not from its name, since key 1 belongs to Power2. A
    // key with no button makes at(0) throw, which fails the test.
    const std::string power = keys.buttons_for(k.key).at(0);
    EXPECT_EQ(keys.buttons_for(k.pad).at(0), power);
    const testing_support::Sight seen = player.visible(power);
    ASSERT_TRUE(seen.drawn);
    EXPECT_GT(seen.x, last_x) << "left to right";
    last_x = seen.x;
  }
}

}  // namespace

namespace {

/// The label on `button`'s key hint, or "-" when a player sees none.
std::string hint_on(Player& player, const std::string& button) {
  // The hint is a child object named KeyHint, so the path picks out the one belonging to this
  // button.
  if (!player.drawn(button + "/KeyHint")) return "-";
  const std::string line = player.command("show " + button + "/KeyHint");
  // 6 is the length of text=" and moves past the opening quote; the label then runs to the next
  // quote, so text="Enter" gives Enter.
  const auto from = line.find("text=\"") + 6;
  return line.substr(from, line.find('"', from) - from);
}

// One runtime goes through keyboard, touch, pad and keyboard again, so each step also proves that
// the hints of the device before it are gone. The order of the steps matters.
TEST(KeyHints, EachButtonNamesItsKeyOrPadButtonWhileThatIsInUseAndNoneOnATouchScreen) {
  auto runtime = testing_support::start_shipped_scene(1);
  Player player(*runtime);
  player.command("frames 2");
  EXPECT_EQ(hint_on(player, "Continue"), "Enter") << "a PC starts on the keyboard";
  // The first hint had to be read before this, as the Return in kPlaying closes the briefing that
  // holds Continue.
  for (auto& line : kPlaying) player.command(line);
  // The powers are made active by hand so that their hints can be read along with the others.
  for (const char* name : {"Power1", "Power2"}) runtime->scene().find_any(name)->set_active(true);
  player.command("frames 1");
  struct Hint {
    const char* button;
    const char* key;
    const char* pad;
  };
  // Power2 carries 1 and LB and Power1 carries 2 and RB, because the keys follow the order on
  // screen and not the names.
  const Hint hints[] = {{"Attack", "J", "B"},        {"Jump", "Space", "A"},  {"Sprint", "Shift", "L3"},
                        {"transfor_car", "T", "Y"},  {"Power2", "1", "LB"},
                        {"Power1", "2", "RB"},       {"pause", "Esc", "Start"}};
  for (const Hint& h : hints) EXPECT_EQ(hint_on(player, h.button), h.key) << h.button;
  EXPECT_EQ(hint_on(player, "FlyUp"), "-") << "flight's buttons do not show on the ground, nor their keys";
  player.command("tap 640 300");  // a finger on the open view
  player.command("frames 1");
  for (const Hint& h : hints) EXPECT_EQ(hint_on(player, h.button), "-") << h.button << " on touch";
  // X is not among the pad labels above, so the press changes the device without using a hinted
  // control. It is held during the check and let go before the keyboard takes over.
  player.command("key pad.x down");
  player.command("frames 1");
  for (const Hint& h : hints) EXPECT_EQ(hint_on(player, h.button), h.pad) << h.button << " on the pad";
  player.command("key pad.x up");
  player.command("key Q");
  player.command("frames 1");
  EXPECT_EQ(hint_on(player, "Attack"), "J") << "a key turns them back";
}

TEST(KeyHints, TheHowToAndTheControlsHelpSpeakOfTheDeviceInUse) {
  struct Device {
    const char* input;     // what the player last did
    const char* how_to;    // part of the first mission's how-to
    const char* help;      // part of the settings' controls help
  };
  // Each row gives an input followed by words that only fit its device, such as "B attacks" after
  // a pad button and "J attacks" after a key.
  for (const Device& d : {Device{"key Q", "J attacks", "J: attack"}, Device{"tap 640 60", "Tap the car", "II: pause"},
                          Device{"key pad.y", "B attacks", "B: attack"}}) {
    SCOPED_TRACE(d.input);
    auto loading = testing_support::start_shipped_scene(1, "Loading");
    Player how_to(*loading);
    how_to.run(1);
    ASSERT_TRUE(how_to.drawn("Notice"));
    // The notice is already up when the input arrives, so its text has to change in place.
    how_to.command(d.input);
    how_to.command("frames 1");
    EXPECT_NE(how_to.command("show Notice").find(d.how_to), std::string::npos) << how_to.command("show Notice");

    // The controls help sits in the settings panel of play, so it needs a second runtime besides
    // the loading screen's.
    auto play = testing_support::start_shipped_scene(1);
    Player player(*play);
    for (auto& line : kPlaying) player.command(line);
    player.tap("setting_btn");
    // The input comes after the panel has opened, so the help too must follow a change of device
    // while it is shown.
    player.command(d.input);
    player.command("frames 1");
    EXPECT_NE(player.command("show controls_help").find(d.help), std::string::npos)
        << player.command("show controls_help");
  }
}

}  // namespace
