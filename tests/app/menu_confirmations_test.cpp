// Operations that wipe or skip progress ask first: a tap opens a question box whose Yes runs the
// operation and whose No closes the box, leaving everything as it was.
#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "support/player.h"
#include "support/shipped_scene.h"

using testing_support::Player;

namespace {

// Drives the menu screens as a player would and compares the store around each answer. The first
// test takes the table row by row, each in a new runtime: it seeds the store, opens the box and
// answers No, then opens it again and answers Yes. The second follows the shop's reset further: it
// buys a hero, wipes the progress and checks that the shop and Play fall back to the first one.
struct Confirmation {
  const char* scene;
  const char* opener;  // the button a player taps first
  const char* question;
  const char* key;  // a stored value the operation changes
  int after;        // its value once done (-1: gone)
};

const Confirmation kConfirmations[] = {
    {"InappScene", "Reset", "Erase all coins, heroes and missions?", "Score", -1},
    {"LevelManager", "Reset", "Lock all missions again?", "Level1", 0},
    {"LevelManager", "ResetLevel", "Erase all coins, heroes and missions?", "Score", -1},
    {"LevelManager", "NextLevelOpen", "Unlock the next mission without playing?", "CurrentLevel", 2},
};

TEST(MenuConfirmations, AskBeforeWipingOrSkippingProgress) {
  for (const Confirmation& c : kConfirmations) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.opener);
    auto runtime = testing_support::start_shipped_scene(1, c.scene);
    auto& store = runtime->store();
    // The seeds give the operations something to change. Without this one, a Score that was never
    // stored would read as -1 and pass for an erased one.
    store.set_int("Score", 900);
    store.set_int("Level1", 1);
    Player player(*runtime);
    player.run(3.5);  // past the start-up of the screen
    // Object names derive from the opener: "Reset" gives the box "ConfirmReset", its text
    // "ConfirmResetQuestion" and the buttons "Reset_yes" and "Reset_no".
    const std::string box = std::string("Confirm") + c.opener;
    const std::string yes = std::string(c.opener) + "_yes", no = std::string(c.opener) + "_no";

    // Taken after the start-up, so that what the screen itself stores by then does not count as a
    // change made by the box.
    const auto before = store.entries();
    player.tap(c.opener);
    player.command("frames 1");
    EXPECT_TRUE(player.drawn(yes));
    EXPECT_NE(player.command("show " + box + "Question").find(c.question), std::string::npos);
    EXPECT_EQ(store.entries(), before) << "nothing happens before the answer";

    player.tap(no);
    player.command("frames 1");
    EXPECT_FALSE(player.drawn(yes)) << "No closes the box";
    EXPECT_EQ(store.entries(), before);

    player.tap(c.opener);
    player.command("frames 1");
    player.tap(yes);
    // A missing key reads as -1. The Level1 row expects 0, so there the key must still be stored,
    // not erased.
    EXPECT_EQ(store.get_int(c.key, -1), c.after) << "Yes runs the operation";
    player.command("frames 1");
    EXPECT_FALSE(player.drawn(yes)) << "Yes closes the box";
  }
}

TEST(MenuConfirmations, AfterTheShopsResetTheFirstHeroIsShownAndPlayedAsOnAFirstVisit) {
  auto runtime = testing_support::start_shipped_scene(1, "InappScene");
  runtime->store().set_int("Score", 100000);
  Player player(*runtime);
  player.run(3.5);
  player.tap("NextItem");
  player.tap("Buy");
  ASSERT_EQ(runtime->store().get_int("item2", 0), 1);
  ASSERT_TRUE(player.drawn("Play"));

  player.tap("Reset");
  player.command("frames 1");
  player.tap("Reset_yes");
  player.command("frames 1");
  EXPECT_FALSE(runtime->store().has("item2"));
  EXPECT_NE(player.command("show price").find("text=\"SELECT\""), std::string::npos) << "the first hero, owned";
  EXPECT_NE(player.command("show 1").find("active=1"), std::string::npos);
  EXPECT_NE(player.command("show 2").find("active=0"), std::string::npos);
  EXPECT_FALSE(player.drawn("Buy"));
  player.tap("Play");
  // The default of -1 keeps a choice that was never stored from passing as the first hero, which
  // is 0.
  EXPECT_EQ(runtime->store().get_int("CurrentItemInPlay", -1), 0) << "the hero the wipe took is not played";
}

}  // namespace
