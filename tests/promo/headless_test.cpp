// The game binary against the feed server: the command-line settings, the console's network and
// selection commands, and the store pages it reports.
#include <gtest/gtest.h>

#include "feed_server.h"
#include "promo_game.h"

using promo_test::kOwnPackage;

namespace {

// Drives the real binary with a script and reads the results from its output. The own game is
// games[0], so entry n of the list is games[n + 1].
TEST(HeadlessPromotion, PanelsFillAndPicksPrintTheirStorePages) {
  feed_server::Server server;
  // Ten promoted games: enough entries for the list to be scrolled.
  std::vector<feed_server::Game> games = {{kOwnPackage, "Ironpolis", 0x101010}};
  for (int i = 0; i < 10; ++i)
    games.push_back({"example.ironworks.game" + std::to_string(i), "Game " + std::to_string(i),
                     static_cast<std::uint32_t>(0x200000 * (i + 1))});
  feed_server::serve_catalogue(server, games, kOwnPackage);
  testing_support::TempDir dir;
  const std::string script =
      "frames 1\n"
      "net wait\n"
      "show Menu/CPShort\n"
      "show Menu/CrossPromotionScroller/Content/9\n"
      "click Menu/CrossPromotionScroller/Content/4\n"
      "click Menu/CPShort/CrossPromotionClick\n"
      "show Menu/CrossPromotionScroller\n"
      "select Menu/CrossPromotionScroller/Content/9\n"
      "frames 1\n"
      "show Menu/CrossPromotionScroller\n"
      "net sideways\n";
  const auto run = testing_support::run_game(
      dir, script,
      {"--assets", std::string(IRONPOLIS_TEST_DATA) + "/promo", "--store", (dir.path() / "store.json").string(),
       "--feed-host", server.host(), "--package-name", kOwnPackage});

  // Exit code 1 comes from that last line alone; the output of the ten commands before it is still
  // checked below.
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_EQ(run.err, "error: 11: usage: net on|off|wait\n");
  EXPECT_EQ(server.hits("/games/getjson"), 1);
  const auto shows = run.lines("show ");
  // shows[0] is the short panel, shows[1] the last list entry, and shows[2] and shows[3] the
  // scroller before and after the selection.
  ASSERT_EQ(shows.size(), 4u) << run.out;
  EXPECT_EQ(shows[0].rfind("show Menu/CPShort active=1", 0), 0u) << shows[0];
  EXPECT_NE(shows[1].find("sprite=640x200"), std::string::npos) << shows[1];
  // Clicking entry 4 opens games[5], and the short panel opens the first promoted game, games[1].
  // The order is that of the clicks.
  EXPECT_EQ(run.lines("url: "), (std::vector<std::string>{"url: " + feed_server::store_link(games[5]),
                                                           "url: " + feed_server::store_link(games[1])}));
  // Entry 9 lies below the view of a list at its top; selecting it eases the view by one step.
  EXPECT_NE(shows[2].find(" scroll=0 "), std::string::npos) << shows[2];
  EXPECT_EQ(shows[3].find(" scroll=0 "), std::string::npos) << shows[3];
}

}  // namespace

namespace {

TEST(HeadlessPromotion, ARecordedSessionReplaysItsFeedAndPicturesWithTheServerGone) {
  testing_support::TempDir dir;
  const auto recording = (dir.path() / "session.rec").string();
  const std::string script =
      "frames 1\n"
      "net wait\n"
      "show Menu/CPShort/CrossPromotionClick\n"
      "show Menu/CrossPromotionScroller/Content/2\n"
      "run 1\n";
  // Declared outside the block so that the output survives it. The server is destroyed at the
  // closing brace, so the replay has nothing to fetch from.
  testing_support::GameRun played;
  {
    feed_server::Server server;
    feed_server::serve_catalogue(server,
                                 {{kOwnPackage, "Ironpolis", 0x101010}, {"example.a", "A", 0x802020}, {"example.b", "B", 0x208020},
                                  {"example.c", "C", 0x202080}},
                                 kOwnPackage);
    played = testing_support::run_game(
        dir, script,
        {"--assets", std::string(IRONPOLIS_TEST_DATA) + "/promo", "--store", (dir.path() / "store.json").string(),
         "--feed-host", server.host(), "--package-name", kOwnPackage, "--record", recording});
  }
  ASSERT_EQ(played.exit_code, 0) << played.err;
  const auto shows = played.lines("show ");
  ASSERT_EQ(shows.size(), 2u) << played.out;
  EXPECT_NE(shows[0].find("sprite="), std::string::npos) << "the icon came in: " << shows[0];
  const std::string file = testing_support::read_file(recording);
  // These two look into the recording itself, so a failure tells whether data was missing from the
  // file or was not used in the replay.
  EXPECT_NE(file.find("[\"http\",0,\"http://"), std::string::npos) << "the feed's answer is in the file";
  EXPECT_NE(file.find("[\"picture\",0]"), std::string::npos) << "and the frame its first picture reached the game";

  // No script, feed address or package name is passed this time; with the server gone, the output
  // has to come from the recording and the assets.
  const auto replayed = testing_support::run_args(
      dir, {"--headless", "--assets", std::string(IRONPOLIS_TEST_DATA) + "/promo", "--replay", recording});
  ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
  // The whole output must be equal, so a picture that arrived on a different frame and changed a
  // printed line would fail here.
  EXPECT_EQ(replayed.out, played.out);
}

}  // namespace
