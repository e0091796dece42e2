// The promotional interstitial on "Interstitial": which game each call shows, the close button's
// delay in game time, and the calls that must show nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kits/ads/ad_networks.h"
#include "promo/Tiv_Ads.h"
#include "promo_game.h"

using game::CallForData;
using game::Tiv_Ads;
using promo_test::kOwnPackage;
using testing_support::TestGame;

namespace {

// Each test gets its own loopback feed server holding the sample catalogue, and games[0] is the
// running game's own entry. The record leaves that entry out, so promoted game i of the record is
// games[i + 1] here.
class Interstitial : public ::testing::Test {
 protected:
  void SetUp() override {
    games = feed_server::sample_games(kOwnPackage);
    feed_server::serve_catalogue(server, games, kOwnPackage);
  }
  // A menu whose feed has been fetched and whose pictures are all in.
  /// `interval`: the ad networks' pacing; unpaced unless a test is about it.
  std::unique_ptr<TestGame> fetched(const char* interval = "0") {
    // The settings are fixed at construction, so a test picks its pacing through the argument and
    // can't change it later.
    auto game = std::make_unique<TestGame>(testing_support::SceneTexts{{"PromoMenu", promo_test::menu_scene()}},
                                           promo_test::config_for(server, {{"ads.fullscreen_min_interval_s", interval}}));
    // Settling runs frames of no game time, so the game clock has not moved when a test makes its
    // first call.
    promo_test::settle(*game);
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(game::CallForData::wide(game->runtime()).InterstitialAdsCP);
    return game;
  }
  bool panel_shown(TestGame& game) { return game.object("Interstitial/Panel").active_self(); }
  bool cross_shown(TestGame& game) { return game.object("Interstitial/Panel/Cross").active_self(); }

  feed_server::Server server;
  std::vector<feed_server::Game> games;
};

TEST_F(Interstitial, SuccessiveCallsWalkThroughTheGamesAndStartAgain) {
  auto game = fetched();
  auto& ads = game->get<Tiv_Ads>("Interstitial");
  const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game->runtime()).parseJSON;
  // Three games are promoted, so the fourth call has to wrap round to index 0.
  for (std::size_t expected : {0u, 1u, 2u, 0u}) {
    SCOPED_TRACE(expected);
    ads.ShowInterstitial();
    EXPECT_TRUE(panel_shown(*game));
    EXPECT_EQ(game->get<iron::Image>("Interstitial/Panel/MainImage").sprite, record->InterStitialImage[expected]);
    EXPECT_EQ(game->get<iron::Text>("Interstitial/Panel/Name").text, games[expected + 1].name);
    EXPECT_EQ(ads.GameLink, feed_server::store_link(games[expected + 1]));
  }
  // `count` is the index of the next game: after four calls over three games it is 4 mod 3 = 1.
  EXPECT_EQ(ads.count, 1);
}

TEST_F(Interstitial, KeepsTheAdNetworksIntervalFromAnyFullScreenAd) {
  auto game = fetched("30");
  auto& ads = game->get<Tiv_Ads>("Interstitial");
  ads.ShowInterstitial();
  ASSERT_TRUE(panel_shown(*game));
  ads.Cross();
  // 20 s is inside the 30 s interval; the 10.1 s further down bring the total to 30.1 s, just past
  // it.
  game->seconds(20);
  ads.ShowInterstitial();
  EXPECT_FALSE(panel_shown(*game)) << "a second one within the interval";
  EXPECT_EQ(ads.count, 1) << "it stays on the next game";
  game->seconds(10.1);
  ads.ShowInterstitial();
  EXPECT_TRUE(panel_shown(*game));
  ads.Cross();
  // A network's ad counts as much as our own.
  game->seconds(31);
  // The 31 s before this have used up the interval of our own last ad, so the refusal below can
  // only come from the network's ad.
  kit::AdNetworks::of(game->runtime()).put_up_full_screen("first.default", {}, {});
  game->frames(2);
  ads.ShowInterstitial();
  EXPECT_FALSE(panel_shown(*game));
}

TEST_F(Interstitial, TheCloseButtonComesTwoSecondsOfGameTimeAfterTheFirstCall) {
  auto game = fetched();
  auto& ads = game->get<Tiv_Ads>("Interstitial");
  ads.ShowInterstitial();
  game->seconds(1.0);
  EXPECT_FALSE(cross_shown(*game));
  // A second call while open shows the next game at once but not a later close button.
  ads.ShowInterstitial();
  // The first call showed games[1], so the second moves on to games[2].
  EXPECT_EQ(game->get<iron::Text>("Interstitial/Panel/Name").text, games[2].name);
  // Now at 1.9 s from the first call. The check after it is at 2.1 s, whereas a delay restarted by
  // the second call would end at 3.0 s.
  game->seconds(0.9);
  EXPECT_FALSE(cross_shown(*game));
  game->seconds(0.2);
  EXPECT_TRUE(cross_shown(*game));

  // With game time stopped the button stays hidden, however long the player waits.
  ASSERT_TRUE(game->get<iron::Button>("Interstitial/Panel/Cross").press());
  EXPECT_FALSE(panel_shown(*game));
  // The button was visible before the panel closed, so this call must hide it again and start a
  // new delay.
  ads.ShowInterstitial();
  game->runtime().clock().set_time_scale(0.0f);
  game->seconds(10);
  EXPECT_FALSE(cross_shown(*game));
  game->runtime().clock().set_time_scale(1.0f);
  // None of the delay ran while the time scale was 0, so nearly the full two seconds are still
  // needed here.
  game->seconds(2.1);
  EXPECT_TRUE(cross_shown(*game));
}

TEST_F(Interstitial, InstallOpensExactlyTheLinkOfTheGameOnShowAndCloses) {
  auto game = fetched();
  auto& ads = game->get<Tiv_Ads>("Interstitial");
  ads.ShowInterstitial();
  ads.ShowInterstitial();
  // Lets the close button appear first; otherwise the check that it is hidden after the press
  // would prove nothing.
  game->seconds(2.1);
  ASSERT_TRUE(game->get<iron::Button>("Interstitial/Panel/InstallNow").press());
  // Comparing the whole list also rules out a second URL from the same press.
  EXPECT_EQ(promo_test::opened_urls(*game), std::vector<std::string>{feed_server::store_link(games[2])});
  EXPECT_FALSE(panel_shown(*game));
  EXPECT_FALSE(cross_shown(*game));
}

TEST_F(Interstitial, ShowsNothingUntilEveryFullScreenPictureIsInOrWhenThereIsNoGame) {
  // The cases share one server and its answers persist, so their order matters: the first relies
  // on the catalogue from SetUp, and the later two each replace the feed.
  struct Case {
    const char* name;
    int status;            // of the feed
    bool only_own_entry;   // the feed promotes nothing
    bool wait_for_pictures;
  };
  const Case cases[] = {{"no fetch yet", 200, false, false},
                        {"the fetch failed", 404, false, true},
                        {"no other game in the feed", 200, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked before `status`, which this case therefore doesn't use.
    if (c.only_own_entry)
      server.set("/games/getjson", {200, "application/json",
                                    feed_server::feed_document({games[0]}, server.base_url(), kOwnPackage)});
    else if (c.status != 200)
      server.set("/games/getjson", {c.status, "text/plain", "no"});
    TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
    if (c.wait_for_pictures) promo_test::settle(game);
    auto& ads = game.get<Tiv_Ads>("Interstitial");
    ads.ShowInterstitial();
    // Long enough for a late panel or a two-second close button to turn up if the refused call had
    // started either.
    game.seconds(2.1);
    EXPECT_FALSE(panel_shown(game));
    EXPECT_FALSE(cross_shown(game));
    // A refused call must not use up a game: the next index and the link stay as they were.
    EXPECT_EQ(ads.count, 0);
    EXPECT_TRUE(ads.GameLink.empty());
  }
}

}  // namespace
