// The screens around play say true things and keep out of each other's way: one word each for
// coins and points, the shop on the hero in play, nothing over a hero's head or a notice's words,
// stars that are stars in a centred row, no answer under the button that asked.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "support/player.h"
#include "support/shipped_scene.h"

using testing_support::Player;
using testing_support::Sight;

namespace {

// The left and top edges belong to the box, the right and bottom ones do not: with x 10 and w 5,
// 14 is inside and 15 is outside.
bool contains(const Sight& s, float x, float y) { return x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h; }

// Gets a mission past its opening and into play. The tests that damage enemies or move the hero
// call it first, and its two frames let the scene set itself up before the key is pressed.
void start_play(Player& player) {
  player.command("frames 2");
  player.command("key Return");
  player.run(0.5);
}

// One enemy falls before the hero does, so the failure screen must show 1 × 100 points.
TEST(TrueScreens, TheResultScreensCallTheHundredPerEnemyPoints) {
  auto runtime = testing_support::start_shipped_scene(1);
  Player player(*runtime);
  start_play(player);
  player.command("damage Enemy1_1 100");
  player.command("damage Hero1 10000");
  player.run(6);
  ASSERT_TRUE(player.drawn("canvas_failed/Score_failed"));
  EXPECT_NE(player.command("show canvas_failed/Score_label").find("Points this session, 100 per enemy"),
            std::string::npos);
  EXPECT_NE(player.command("show canvas_failed/Score_failed").find("text=\"100\""), std::string::npos);
  // The win screen is not up in this run, but show also reads hidden objects, so its label can be
  // checked without winning.
  EXPECT_NE(player.command("show canvas_MC/Score_label").find("Points"), std::string::npos);
}

// CurrentItemInPlay counts from 0 while the item keys and stage places count from 1, so hero 3 is
// owned through "item4" and stands at Stage/4. A hero not owned, or a number past the list, falls
// back to Stage/1.
TEST(TrueScreens, TheShopOpensOnTheHeroInPlay) {
  struct Case {
    const char* what;
    int in_play;
    bool owned;
    const char* shown;
  };
  for (const Case& c : {Case{"an owned hero", 3, true, "Stage/4"}, Case{"one not owned", 5, false, "Stage/1"},
                        Case{"one past the list", 40, false, "Stage/1"}}) {
    SCOPED_TRACE(c.what);
    auto runtime = testing_support::start_shipped_scene(1, "InappScene");
    runtime->store().set_int("CurrentItemInPlay", c.in_play);
    if (c.owned) runtime->store().set_int("item" + std::to_string(c.in_play + 1), 1);
    Player player(*runtime);
    player.run(3.5);
    EXPECT_NE(player.command(std::string("show ") + c.shown).find("active=1"), std::string::npos);
    // In the fallback cases Stage/1 is the hero on show, so the check that it is hidden holds only
    // for an owned hero.
    if (!c.owned) continue;
    EXPECT_NE(player.command("show Stage/1").find("active=0"), std::string::npos);
    player.tap("Play");
    // The default of -1 is no hero in the cases above, so a missing key fails here too.
    EXPECT_EQ(runtime->store().get_int("CurrentItemInPlay", -1), c.in_play) << "PLAY keeps the hero in play";
  }
}

TEST(TrueScreens, LockedSitsBesideThePriceClearOfTheHero) {
  auto runtime = testing_support::start_shipped_scene(1, "InappScene");
  Player player(*runtime);
  player.run(3.5);
  player.tap("NextItem");
  player.command("frames 30");
  const Sight locked = player.visible("Lockk"), price = player.visible("price");
  ASSERT_TRUE(locked.drawn);
  // Equal y means the same row; the next check lets the right edge of Lockk touch the price but
  // not run into it.
  EXPECT_EQ(locked.y, price.y) << "on the price's row, below the stage";
  EXPECT_LE(locked.x + locked.w, price.x) << "beside it";
}

TEST(TrueScreens, ANoticeShowsOnItsBackdropOnlyWhileItHasWords) {
  auto runtime = testing_support::start_shipped_scene(2);
  Player player(*runtime);
  start_play(player);
  EXPECT_FALSE(player.drawn("profile/Notice")) << "no empty box";
  const std::string key = player.command("show Key2");
  // Cuts out the text between "pos=" and the next space or line end. The commas become spaces
  // because move takes three separate numbers: "1,0,2" turns into "1 0 2".
  const auto at = key.find("pos=") + 4;
  std::string pos = key.substr(at, key.find_first_of(" \n", at) - at);
  for (char& ch : pos)
    if (ch == ',') ch = ' ';
  // Putting the hero on the key is what brings up the notice; three seconds later its words are
  // gone, and the backdrop has to go with them.
  player.command("move Hero1 " + pos);
  player.run(0.5);
  ASSERT_TRUE(player.drawn("profile/Notice"));
  EXPECT_NE(player.command("show profile/Notice").find("text=\""), std::string::npos);
  player.run(3);
  EXPECT_FALSE(player.drawn("profile/Notice"));
}

TEST(TrueScreens, TheStarsStandInACentredRowFromTheStart) {
  auto runtime = testing_support::start_shipped_scene(1);
  Player player(*runtime);
  start_play(player);
  for (const char* enemy : {"Enemy1_1", "Enemy1_2", "Enemy1_3"}) player.command(std::string("damage ") + enemy + " 100");
  // The win panel opens 4.5 s after the win, so 4.6 s catches it just after it appears, before the
  // stars that the last check waits 8 s more for.
  player.run(4.6);
  ASSERT_TRUE(player.drawn("canvas_MC/Next_Level"));
  const Sight left = player.visible("canvas_MC/StarPlace1"), middle = player.visible("canvas_MC/StarPlace2"),
              right = player.visible("canvas_MC/StarPlace3");
  EXPECT_TRUE(left.drawn && middle.drawn && right.drawn) << "all three places before any star is won";
  EXPECT_EQ(middle.x + middle.w / 2, 640);
  // Half of left edge plus right edge is the middle of the whole row: a row from 440 to 840 gives
  // 640, the middle of a screen 1280 wide.
  EXPECT_EQ((left.x + right.x + right.w) / 2, 640) << "the row is centred";
  player.run(8);
  for (const char* star : {"canvas_MC/B1", "canvas_MC/B2", "canvas_MC/B3"}) EXPECT_TRUE(player.drawn(star)) << star;
}

TEST(TrueScreens, ThePauseButtonStaysAwayWhileTheStoryShows) {
  auto runtime = testing_support::start_shipped_scene(4);
  Player player(*runtime);
  start_play(player);
  // Seen here first, so that its absence during the story means it was taken away and not that it
  // never showed.
  EXPECT_TRUE(player.drawn("pause"));
  player.command("damage Enemy4_1 100");
  player.command("damage Enemy4_2 100");
  player.run(8);
  ASSERT_TRUE(player.drawn("story_continue"));
  EXPECT_FALSE(player.drawn("pause"));
  player.tap("story_continue");
  player.run(1);
  EXPECT_TRUE(player.drawn("pause"));
}

TEST(TrueScreens, StayIsNotWhereNoExitWasSoADoublePressLeaves) {
  auto runtime = testing_support::start_shipped_scene(1, "MainMenu");
  Player player(*runtime);
  player.run(3.5);
  player.tap("rate_exit");
  player.command("frames 1");
  // The place is read before the tap, while the button is still on show, and kept for the second
  // press at the very same point.
  const Sight asked = player.visible("rate_no_exit");
  const float x = asked.x + asked.w / 2.0f, y = asked.y + asked.h / 2.0f;
  player.tap("rate_no_exit");
  player.command("frames 1");
  ASSERT_TRUE(player.drawn("exit_no"));
  EXPECT_FALSE(contains(player.visible("exit_no"), x, y));
  // The second press of a double press lands where rate_no_exit was. It must miss exit_no, which
  // would keep the player in, and end in a request to quit.
  player.tap_at(x, y);
  EXPECT_TRUE(runtime->quit_requested());
}

}  // namespace
