// The other readers: the slider's own fetch, the chained reader's order, and the fixed document
// fetched over HTTPS only when the internet is reachable.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "promo/CallForSliderImages.h"
#include "promo/CrossPromoDataCall.h"
#include "promo/JsonOffline.h"
#include "promo/JsonScrollHandler.h"
#include "promo_game.h"

using game::CallForSliderImages;
using game::CrossPromoDataCall;
using game::JsonOffline;
using promo_test::kOwnPackage;
using testing_support::TestGame;

namespace {

// The plain HTTP server and catalogue that the reader tests share. The own entry is games[0],
// which the slider and the chained reader drop from their records.
class Readers : public ::testing::Test {
 protected:
  void SetUp() override {
    games = feed_server::sample_games(kOwnPackage);
    feed_server::serve_catalogue(server, games, kOwnPackage);
  }
  // The promoted games' `path` addresses on the feed server.
  std::vector<std::string> addresses(std::string (*path)(const feed_server::Game&)) const {
    // Starts at 1 to leave out the own entry; the order is the feed's, so a record's list can be
    // compared with the result directly.
    std::vector<std::string> out;
    for (std::size_t i = 1; i < games.size(); ++i) out.push_back(server.base_url() + path(games[i]));
    return out;
  }

  feed_server::Server server;
  std::vector<feed_server::Game> games;
};

// The panel starts hidden and the builder disabled, so finding them on later shows that the reader
// switched them on.
const char* kSliderScene = R"({"objects": [
  {"name": "Slider", "components": [
    {"type": "CallForSliderImages", "CrossPromotionSlider": "Panel", "JsonHandlerScript": "Builder"}]},
  {"name": "Panel", "active": false},
  {"name": "Builder", "components": [{"type": "JsonScrollHandler", "enabled": false}]}]})";

TEST_F(Readers, TheSliderKeepsOnlyBackgroundsAndShowsItsPanelWhenTheyAreIn) {
  TestGame game({{"Slider", kSliderScene}}, promo_test::config_for(server));
  promo_test::settle(game);
  ASSERT_TRUE(game::CallForSliderImages::wide(game.runtime()).Fetched);
  const std::shared_ptr<game::SliderRecord> record = game::CallForSliderImages::wide(game.runtime()).parseJSON;
  ASSERT_TRUE(record);
  EXPECT_EQ(record->BackImageLink, addresses(feed_server::background_path));
  ASSERT_EQ(record->BackImages.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(record->BackImages[i]->pivot_x, 0.0f);
    // Matched against games[i + 1] to show that the pictures kept the order of their links. The
    // comparison is approximate because JPEG changes the colours slightly.
    EXPECT_TRUE(promo_test::near_colour(promo_test::colour_of(record->BackImages[i]), games[i + 1].colour));
  }
  EXPECT_TRUE(game.object("Panel").active_self());
  EXPECT_TRUE(game.get<game::JsonScrollHandler>("Builder").enabled());
  EXPECT_FALSE(game::CallForData::wide(game.runtime()).Fetched) << "each reader class has its own fetch";
  // One "Skip Data" for the own entry and three "ADD Data" for the promoted games, all before any
  // picture is converted.
  EXPECT_EQ(promo_test::logs_among(game, {"Fetching data", "Process Data", "Skip Data", "ADD Data", "ConvertTospriteCall",
                                          "ConvertTospriteBackImage", "Scroller Turn on"}),
            (std::vector<std::string>{"Fetching data", "Process Data", "Skip Data", "ADD Data", "ADD Data", "ADD Data",
                                      "ConvertTospriteCall", "ConvertTospriteBackImage", "Scroller Turn on"}));

  // The fetch result outlives the scene, so one frame is enough to show the panel, with no network
  // wait.
  game.runtime().load_scene("Slider");
  game.frames(1);
  EXPECT_TRUE(game.object("Panel").active_self()) << "shown at once on the next screen";
  // Gives a repeated request the time to reach the server, without which the hit count below could
  // pass too early.
  promo_test::settle(game);
  EXPECT_EQ(server.hits("/games/getjson"), 1);
}

TEST_F(Readers, TheSliderPanelGoesOnAFetchError) {
  server.set("/games/getjson", {503, "text/plain", "later"});
  TestGame game({{"Slider", kSliderScene}}, promo_test::config_for(server));
  // The scene starts with the panel hidden, so it is turned on first to make the hiding visible.
  game.object("Panel").set_active(true);
  promo_test::settle(game);
  EXPECT_FALSE(game::CallForSliderImages::wide(game.runtime()).Fetched);
  EXPECT_FALSE(game.object("Panel").active_self());
  EXPECT_EQ(game.logs().back(), "ERROR: 503 Service Unavailable");
}

TEST_F(Readers, TheChainedReaderFillsItsOwnRecordOneListAfterTheOther) {
  const char* scene = R"({"objects": [
    {"name": "Promo", "components": [{"type": "CrossPromoDataCall", "CPShort": "Icons",
      "CrossPromotionScroller": "Scroller", "JSONHandler": "Builder"}]},
    {"name": "Icons", "active": false},
    {"name": "Scroller", "active": false},
    {"name": "Builder", "components": [{"type": "JsonScrollHandler", "enabled": false}]}]})";
  TestGame game({{"Promo", scene}}, promo_test::config_for(server));
  // Stops at the first frame where the scroller is on, between two links of the chain. Settling
  // here would run the chain to its end and hide the order being tested.
  ASSERT_TRUE(promo_test::pump_until(game, [&] { return game.object("Scroller").active_self(); }));
  EXPECT_FALSE(game.object("Icons").active_self()) << "icons start only after the backgrounds";
  EXPECT_TRUE(game.get<game::JsonScrollHandler>("Builder").enabled());
  // Still false at this point: the full-screen pictures are not in yet.
  EXPECT_FALSE(game::CrossPromoDataCall::wide(game.runtime()).InterstitialAdsCP);
  promo_test::settle(game);

  ASSERT_TRUE(game::CrossPromoDataCall::wide(game.runtime()).Fetched);
  EXPECT_TRUE(game.object("Icons").active_self());
  EXPECT_TRUE(game::CrossPromoDataCall::wide(game.runtime()).InterstitialAdsCP);
  EXPECT_FALSE(game::CallForData::wide(game.runtime()).InterstitialAdsCP) << "the interstitial's record is not this one";
  const std::shared_ptr<game::PromotionRecord> record = game::CrossPromoDataCall::wide(game.runtime()).parseJSON;
  ASSERT_TRUE(record);
  // The chain downloads backgrounds first, but each list must still hold the promoted games in
  // feed order.
  EXPECT_EQ(record->icon, addresses(feed_server::icon_path));
  EXPECT_EQ(record->BackImageLink, addresses(feed_server::background_path));
  EXPECT_EQ(record->InterStitialLink, addresses(feed_server::full_path));
  EXPECT_EQ(record->GameName, (std::vector<std::string>{games[1].name, games[2].name, games[3].name}));
  for (auto* list : {&record->IconImages, &record->BackImages, &record->InterStitialImage}) {
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->front()->pivot_y, 0.0f);
  }
  const auto logs = game.logs();
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "Fetching data"), 0);
  // The whole line has to match, so the lists logged after the first and the third background
  // don't count; only the one with two pictures does.
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "BackImages: 640x200 640x200"), 1) << "the list after each picture";
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "Skip Data"), 1) << "logged in the last step only";

  game.runtime().load_scene("Promo");
  // A single frame, so the panels must come on from the remembered fetch and not from new
  // downloads.
  game.frames(1);
  EXPECT_TRUE(game.object("Icons").active_self());
  EXPECT_TRUE(game.object("Scroller").active_self());
  EXPECT_TRUE(game::CrossPromoDataCall::wide(game.runtime()).parseJSON->IconImages.empty()) << "its lists start empty on each screen";
}

// The button's press goes to JsonOffline on the Promo object, while the icon it shows sits on the
// button's own object.
const char* kOfflineScene = R"({"objects": [
  {"name": "Promo", "components": [{"type": "JsonOffline"}]},
  {"name": "CrossPromotionClick", "tag": "CPButton", "components": [
    {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Promo", "call": "CrossPromotionClick"}]}]}]})";

// Adds a second server that speaks TLS and serves the same catalogue, so that hits on it can be
// told apart from plain HTTP ones.
class FixedDocument : public Readers {
 protected:
  void SetUp() override {
    // Runs first because it fills `games`, which the second server's catalogue needs.
    Readers::SetUp();
    // The certificate files must exist before the TLS server is built from them. A fatal failure
    // in SetUp keeps the test body from running.
    ASSERT_TRUE(feed_server::write_self_signed_certificate(tls));
    secure = std::make_unique<feed_server::Server>(0, &tls);
    feed_server::serve_catalogue(*secure, games, kOwnPackage);
  }
  // `trusted` decides whether the server's self-signed certificate is passed as `ca_file`. The
  // port is read from the running server, so this can be called only after SetUp.
  iron::RuntimeConfig config(const char* internet, bool trusted) {
    return promo_test::config_for(server, {{"promo_doc_host", "localhost:" + std::to_string(secure->port())},
                                           {"internet", internet},
                                           {"ca_file", trusted ? tls.certificate.string() : ""}});
  }

  // The order of these members matters: `tls` builds its paths from `dir`, and the server, which
  // was given a pointer to `tls`, is destroyed before both.
  testing_support::TempDir dir;
  feed_server::Tls tls{dir.path() / "cert.pem", dir.path() / "key.pem"};
  std::unique_ptr<feed_server::Server> secure;
};

TEST_F(FixedDocument, IsFetchedOverHttpsWhenReachableAndShowsOneIconThreeSecondsAfterTheLast) {
  TestGame game({{"Offline", kOfflineScene}}, config("on", true));
  auto& offline = game.get<JsonOffline>("Promo");
  auto& icon = game.get<iron::Image>("CrossPromotionClick");
  // `play` lets transfers finish without using game time, so the sums of seconds below are exact
  // to a frame.
  promo_test::play(game, 0.9);
  EXPECT_EQ(secure->hits("/things/bJK7.json"), 0) << "a second's wait first";
  promo_test::play(game, 0.2);
  ASSERT_EQ(secure->hits("/things/bJK7.json"), 1);
  ASSERT_TRUE(offline.parsejson);
  // Every game is kept, the running one too.
  EXPECT_EQ(offline.parsejson->icon.size(), games.size());
  EXPECT_EQ(offline.parsejson->link.front(), feed_server::store_link(games[0]));

  // Icons come half a second apart: four of them by 1 + 4 · 0.5 s.
  promo_test::play(game, 1.0);
  // At 2.1 s the icons due at 1.5 s and 2.0 s are in; one second later those of 2.5 s and 3.0 s
  // have joined them.
  EXPECT_EQ(offline.count, 2);
  promo_test::play(game, 1.0);
  EXPECT_EQ(offline.count, 4);
  EXPECT_EQ(offline.parsejson->sprite.size(), 4u);
  promo_test::play(game, 2.8);
  // Now at 5.9 s. The last icon came at 3.0 s, so the first one is due on the button at 6.0 s, and
  // the next check is at 6.2 s.
  EXPECT_FALSE(icon.sprite);
  promo_test::play(game, 0.3);
  ASSERT_TRUE(icon.sprite);
  EXPECT_EQ(icon.sprite, offline.parsejson->sprite[0]);
  EXPECT_EQ(icon.sprite->pivot_x, 0.0f);
  // `countlocal` follows the icon on show and is separate from `count`, which follows the
  // downloads.
  EXPECT_EQ(offline.countlocal, 1);
  ASSERT_TRUE(game.get<iron::Button>("CrossPromotionClick").press());
  EXPECT_EQ(promo_test::opened_urls(game), std::vector<std::string>{feed_server::store_link(games[0])});
  EXPECT_EQ(promo_test::logs_among(game, {"inGetData", "ProcessJSON"}),
            (std::vector<std::string>{"inGetData", "ProcessJSON"}));
}

TEST_F(FixedDocument, IsFetchedOnlyWhenReachableNowOrTwoSecondsLaterAndOverTrustedTls) {
  struct Case {
    const char* name;
    const char* internet_at_start;
    const char* after_a_second;  // "net" forced then; nullptr: unchanged
    bool trusted;
    int fetched;  // hits of the document
    bool parsed;
  };
  const Case cases[] = {
      {"reachable", "on", nullptr, true, 1, true},
      {"offline, back within 2 s", "off", "on", true, 1, true},
      {"offline throughout", "off", nullptr, true, 0, false},
      {"untrusted certificate", "on", nullptr, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame game({{"Offline", kOfflineScene}}, config(c.internet_at_start, c.trusted));
    // The server lives through all the cases and its hits add up, so each case measures the
    // difference.
    const int before = secure->hits("/things/bJK7.json");
    promo_test::play(game, 1.0);
    if (c.after_a_second) iron::http(game.runtime()).force_reachability(std::string(c.after_a_second) == "on");
    // Ten seconds in all. The slowest case fetches at about 3 s, has its four icons by 5 s and
    // shows one at 8 s, so a link is ready for the press at the end.
    promo_test::play(game, 9.0);
    EXPECT_EQ(secure->hits("/things/bJK7.json") - before, c.fetched);
    auto& offline = game.get<JsonOffline>("Promo");
    // Set once a fetch has been tried, even if the TLS connection failed; it doesn't mean that a
    // document arrived. `parsejson` tells that.
    EXPECT_EQ(offline.DataLoaded, c.fetched > 0 || !c.trusted);
    EXPECT_EQ(offline.parsejson != nullptr, c.parsed);
    if (!c.trusted) {
      const auto logs = game.logs();
      // Fatal, because back() on an empty list is undefined.
      ASSERT_FALSE(logs.empty());
      // rfind with start position 0 can match only at the beginning, so this tests the prefix and
      // leaves the rest of the message open.
      EXPECT_EQ(logs.back().rfind("ERROR: ", 0), 0u) << logs.back();
    }
    // The press itself works in every case; without a parsed document it opens nothing.
    ASSERT_TRUE(game.get<iron::Button>("CrossPromotionClick").press());
    EXPECT_EQ(promo_test::opened_urls(game).size(), c.parsed ? 1u : 0u);
  }
}

}  // namespace
