// The main promotion reader against the loopback feed server: the record it keeps, the games it
// leaves out, and what a failed fetch, a bad document or a bad picture leaves behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/image/image_decoder.h"
#include "platform/scene.h"
#include "promo/JsonScrollHandler.h"
#include "promo/promotion_feed.h"
#include "promo_game.h"
#include "support/stalled_server.h"

using feed_server::Game;
using game::CallForData;
using promo_test::kOwnPackage;
using testing_support::TestGame;

namespace {

// A feed entry of `g` whose pictures are on `base`.
nlohmann::json entry(const Game& g, const std::string& base) {
  // The three flag keys, BannerAd, Interstitial and Slider, are not written here, so a test that
  // wants flags on the own entry adds them to the result. Picture addresses are `base` plus a
  // path, and the store link is used as it comes, without `base`.
  return {{"packagename", g.packagename}, {"GameName", g.name},         {"icon", base + feed_server::icon_path(g)},
          {"image", base + feed_server::background_path(g)},           {"fullimage", base + feed_server::full_path(g)},
          {"linkofgame", feed_server::store_link(g)}};
}

// Every entry in the outer braces is a pair that starts with a string, so nlohmann builds an
// object from it. Callers make `games` with json::array, which keeps a list of one or no entries a
// list.
std::string feed(const nlohmann::json& games) { return nlohmann::json{{"title", "Test feed"}, {"games", games}}.dump(); }

// Each test gets a fresh server that already answers with a complete catalogue. The game is not
// started here, because a test first changes the feed, the pictures or the settings and then
// builds its own TestGame.
class Feed : public ::testing::Test {
 protected:
  void SetUp() override {
    games = feed_server::sample_games(kOwnPackage);
    feed_server::serve_catalogue(server, games, kOwnPackage);
  }
  // Replaces the answer for the feed address alone. The pictures that SetUp put on the server
  // stay, so entries made from `games` still find theirs.
  void serve_feed(const std::string& body, int status = 200) {
    server.set("/games/getjson", {status, "application/json", body});
  }

  feed_server::Server server;
  std::vector<Game> games;  // the own entry first, then three others
};

// The plain good run: one feed with the own entry and three others, followed from the parsed
// record through the converted pictures to the panels and the log.
TEST_F(Feed, KeepsTheOtherGamesInDocumentOrderAndDownloadsTheirPictures) {
  TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
  promo_test::settle(game);

  // These are ASSERTs because the lines below read through the record; without one they would
  // dereference a null pointer.
  ASSERT_TRUE(game::CallForData::wide(game.runtime()).Fetched);
  const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game.runtime()).parseJSON;
  ASSERT_TRUE(record);
  EXPECT_EQ(record->title, "More games from Ironworks");
  const std::string base = server.base_url();
  // Leaves out the own entry at index 0, so others[i] is games[i + 1] and lines up with entry i of
  // every list in the record.
  const std::vector<Game> others(games.begin() + 1, games.end());
  ASSERT_EQ(record->icon.size(), others.size());
  for (std::size_t i = 0; i < others.size(); ++i) {
    SCOPED_TRACE(others[i].name);
    EXPECT_EQ(record->icon[i], base + feed_server::icon_path(others[i]));
    EXPECT_EQ(record->link[i], feed_server::store_link(others[i]));
    EXPECT_EQ(record->BackImageLink[i], base + feed_server::background_path(others[i]));
    EXPECT_EQ(record->InterStitialLink[i], base + feed_server::full_path(others[i]));
    EXPECT_EQ(record->GameName[i], others[i].name);
    // Entry i of every picture list comes from address i: each game has its own colour.
    const struct {
      const std::vector<iron::PictureRef>& list;
      // The width and height differ between the three kinds of picture, so a list filled from
      // another kind's addresses fails on size even where the colour is right.
      float width, height;
    } pictures[] = {{record->IconImages, 128, 128}, {record->BackImages, 640, 200}, {record->InterStitialImage, 360, 640}};
    for (auto& p : pictures) {
      // The size is checked before indexing, and inside the loop, since p.list[i] on a shorter
      // list would be undefined behaviour rather than a failed test.
      ASSERT_EQ(p.list.size(), others.size());
      ASSERT_TRUE(p.list[i]);
      EXPECT_EQ(p.list[i]->width, p.width);
      EXPECT_EQ(p.list[i]->height, p.height);
      EXPECT_EQ(p.list[i]->pivot_x, 0.5f);
      EXPECT_EQ(p.list[i]->pivot_y, 0.5f);
      EXPECT_TRUE(promo_test::near_colour(promo_test::colour_of(p.list[i]), others[i].colour))
          << std::hex << promo_test::colour_of(p.list[i]);
    }
  }
  // The own entry's flags: a JSON number and two decimal texts.
  EXPECT_EQ(game::promotion_fetch(game.runtime()).Banner, 1);
  EXPECT_EQ(game::promotion_fetch(game.runtime()).interstitial, 1);
  EXPECT_EQ(game::promotion_fetch(game.runtime()).slider, 0);

  EXPECT_TRUE(game::CallForData::wide(game.runtime()).InterstitialAdsCP);
  EXPECT_TRUE(game.object("Menu/CPShort").active_self());
  EXPECT_TRUE(game.object("Menu/CrossPromotionScroller").active_self());
  EXPECT_TRUE(game.get<game::JsonScrollHandler>("ListBuilder").enabled());
  EXPECT_EQ(server.hits("/games/getjson"), 1);
  // The result of press() is asserted as well, so a button that does not respond is reported here
  // and not as a panel that stayed on.
  ASSERT_TRUE(game.get<iron::Button>("Menu/CrossPromotionScroller/hidePanel").press());
  EXPECT_FALSE(game.object("Menu/CrossPromotionScroller").active_self());

  // One pass over the feed logs a skip for the own entry, which comes first, and an add for each
  // of the three others. The feed is walked once per kind of picture. That makes 2 opening lines,
  // 3 passes of 4 + 2 lines and 1 closing line, 21 in all.
  const std::vector<std::string> per_pass = {"Skip Data", "ADD Data", "ADD Data", "ADD Data"};
  std::vector<std::string> expected = {"Fetching data", "Process Data"};
  // The icon pass closes with its own text; the background and full picture passes share one,
  // which is why the second name stands here twice.
  for (const char* after : {"ConvertTosprite", "ConvertTospriteBackImage", "ConvertTospriteBackImage"}) {
    expected.insert(expected.end(), per_pass.begin(), per_pass.end());
    expected.insert(expected.end(), {"ConvertTospriteCall", after});
  }
  expected.push_back("Scroller Turn on");
  // Other log lines are filtered out before the comparison, so new messages elsewhere do not break
  // it, while the order and number of the listed ones must match exactly.
  EXPECT_EQ(promo_test::logs_among(game, {"Fetching data", "Process Data", "Skip Data", "ADD Data", "ConvertTospriteCall",
                                          "ConvertTosprite", "ConvertTospriteBackImage", "Scroller Turn on"}),
            expected);
}

TEST_F(Feed, LeavesOutOnlyExactMatchesOfTheOwnPackage) {
  const std::string base = server.base_url();
  const Game& other = games[1];
  Game shouting = games[0];
  shouting.packagename = "Example.Ironworks.Ironpolis";
  // The flags are taken as JSON values and not as int, so that a case can mix numbers with decimal
  // texts, as in 5, "7", 9.
  auto own = [&](nlohmann::json banner, nlohmann::json interstitial, nlohmann::json slider) {
    nlohmann::json e = entry(games[0], base);
    e["BannerAd"] = banner;
    e["Interstitial"] = interstitial;
    e["Slider"] = slider;
    return e;
  };
  struct Case {
    const char* name;
    nlohmann::json games;
    std::vector<std::string> names;  // GameName of the games kept
    int banner, interstitial, slider;
  };
  // The expected flags show which entry was read. With two own entries, 5, 7 and 9 from the first
  // give way to 2, 3 and 4 from the last. Where no entry matches the own package, nothing in the
  // feed sets the flags and all three are expected to be 1.
  const Case cases[] = {
      {"a name differing in case is another game", nlohmann::json::array({entry(shouting, base), entry(other, base)}),
       {shouting.name, other.name}, 1, 1, 1},
      {"two own entries: both left out, the later one's flags",
       nlohmann::json::array({own(5, "7", 9), entry(other, base), own("2", 3, "4")}), {other.name}, 2, 3, 4},
      {"only the own entry", nlohmann::json::array({own(0, 0, 0)}), {}, 0, 0, 0},
      {"no games at all", nlohmann::json::array(), {}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve_feed(feed(c.games));
    // A new game for every case, since a record that was fetched once is reused for the rest of a
    // run and would hide the next case's feed.
    TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
    promo_test::settle(game);
    const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game.runtime()).parseJSON;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GameName, c.names);
    // GameName alone would not show that the lists stay level. The links and the full pictures,
    // which belong to the last pass, must have the same length, also when it is 0.
    EXPECT_EQ(record->link.size(), c.names.size());
    EXPECT_EQ(record->InterStitialImage.size(), c.names.size());
    EXPECT_EQ(game::promotion_fetch(game.runtime()).Banner, c.banner);
    EXPECT_EQ(game::promotion_fetch(game.runtime()).interstitial, c.interstitial);
    EXPECT_EQ(game::promotion_fetch(game.runtime()).slider, c.slider);
    // Even with nothing to show the panels come on and the interstitial counts as ready.
    EXPECT_TRUE(game.object("Menu/CPShort").active_self());
    EXPECT_TRUE(game.object("Menu/CrossPromotionScroller").active_self());
    EXPECT_TRUE(game::CallForData::wide(game.runtime()).InterstitialAdsCP);
  }
}

// Covers both an answer with an error status and no answer at all. In each case there must be no
// record, both panels must go off and the reason must be logged.
TEST_F(Feed, AFailedFetchDeactivatesThePanelsAndKeepsNothing) {
  struct Case {
    const char* name;
    int status;           // of the feed, 0: nothing listens, -1: a server that never answers
    std::string logged;   // the log line, or its start
  };
  const Case cases[] = {{"not found", 404, "ERROR: 404 Not Found"},
                        {"server error", 500, "ERROR: 500 Internal Server Error"},
                        {"connection refused", 0, "ERROR: "},
                        {"stalled", -1, "ERROR: Operation too slow"}};
  testing_support::StalledServer stalled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With status 0 or -1 this server would still answer 200 with a good feed. Those cases fail
    // because feed_host is pointed elsewhere below, so a setting that was ignored would show up as
    // a successful fetch.
    serve_feed(feed(nlohmann::json::array({entry(games[1], server.base_url())})), c.status > 0 ? c.status : 200);
    // One second of stall is enough to give up, which keeps the case with the silent server short.
    iron::RuntimeConfig config = promo_test::config_for(server, {{"net_stall_timeout_s", "1"}});
    if (c.status == 0) config.settings.emplace_back("feed_host", "127.0.0.1:1");
    if (c.status < 0) config.settings.emplace_back("feed_host", stalled.host());
    TestGame game({{"PromoMenu", promo_test::menu_scene()}}, config);
    // Both panels are switched on by hand first. Otherwise finding them off at the end could
    // simply mean that nobody had ever turned them on.
    game.object("Menu/CPShort").set_active(true);
    game.object("Menu/CrossPromotionScroller").set_active(true);
    promo_test::settle(game);

    EXPECT_FALSE(game::CallForData::wide(game.runtime()).Fetched);
    EXPECT_FALSE(game::CallForData::wide(game.runtime()).parseJSON);
    EXPECT_FALSE(game.object("Menu/CPShort").active_self());
    EXPECT_FALSE(game.object("Menu/CrossPromotionScroller").active_self());
    const auto logs = game.logs();
    ASSERT_FALSE(logs.empty());
    // rfind with position 0 matches at the start only, so this is a prefix test. The error must
    // also be the last line logged: nothing may go on working after the failure.
    EXPECT_EQ(logs.back().rfind(c.logged, 0), 0u) << logs.back();
    // For a refused connection the expected start is just "ERROR: ", so this makes sure that some
    // reason follows it.
    EXPECT_GT(logs.back().size(), std::string("ERROR: ").size());
  }
}

// Here the transfer succeeds and the content is at fault. Unlike a failed fetch, this leaves the
// panels as they were, and a record may remain if the parse got as far as the title.
TEST_F(Feed, ABadDocumentStopsTheParseWhereItFailsAndLeavesThePanelsAlone) {
  const std::string base = server.base_url();
  const std::string good = feed(nlohmann::json::array({entry(games[0], base), entry(games[1], base)}));
  struct Case {
    const char* name;
    std::string body;
    bool record;          // a record was started (the title was read)
    std::size_t icons;    // pictures converted: the icon pass finished
  };
  // The first three bodies are not valid JSON: the second is 2,097,152 opening brackets, the third
  // the first 40 bytes of a good feed. The fourth parses but has no title. Only the last gets past
  // the title, so it alone leaves a record behind, with empty picture lists.
  const Case cases[] = {
      {"not JSON at all", "<html>maintenance</html>", false, 0},
      {"deeply nested and huge", std::string(2 << 20, '['), false, 0},
      {"cut short", good.substr(0, 40), false, 0},
      {"no title", R"({"games": []})", false, 0},
      {"games is no list", R"({"title": "t", "games": 3})", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve_feed(c.body);
    TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
    // Switched on beforehand to show that it is left alone; the failed fetch test does the same
    // and expects the opposite.
    game.object("Menu/CrossPromotionScroller").set_active(true);
    promo_test::settle(game);

    // Fetched stays false even in the case where a record exists, so a non-null parseJSON does not
    // by itself mean that the feed was read to its end.
    EXPECT_FALSE(game::CallForData::wide(game.runtime()).Fetched);
    EXPECT_FALSE(game::CallForData::wide(game.runtime()).InterstitialAdsCP);
    const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game.runtime()).parseJSON;
    EXPECT_EQ(record != nullptr, c.record);
    if (record) {
      EXPECT_EQ(record->IconImages.size(), c.icons);
      // The address lists must have equal lengths wherever the parse stops, because readers use
      // one index across all of them.
      EXPECT_EQ(record->icon.size(), record->link.size()) << "the lists stay even";
      EXPECT_TRUE(record->BackImages.empty());
    }
    // Every case has icons at 0, so this panel is expected to be off throughout.
    EXPECT_EQ(game.object("Menu/CPShort").active_self(), c.icons > 0) << "only finished icons show their panel";
    EXPECT_TRUE(game.object("Menu/CrossPromotionScroller").active_self()) << "not deactivated";
    const auto logs = game.logs();
    ASSERT_FALSE(logs.empty());
    // The error may stand anywhere in the log here, while the failed fetch test wants it last.
    const bool logged = std::any_of(logs.begin(), logs.end(), [](const std::string& l) { return l.rfind("ERROR: ", 0) == 0; });
    EXPECT_TRUE(logged);
  }
}

// One bad entry costs that entry alone. Entry 2 is spoiled each time, so there is a good game on
// either side of it and a list that lost its order or its alignment would be noticed.
TEST_F(Feed, AGameWithABadFieldIsLeftOutWithOneLogLineAndTheOthersShow) {
  const std::string base = server.base_url();
  struct Case {
    const char* name;
    const char* key;
    // A null cannot stand for "take the key out", since a key that is present with a null value is
    // a case of its own. The discarded type never appears in a JSON text, so it is free to serve
    // as the mark.
    nlohmann::json value;  // discarded: the key is taken out
  };
  const Case cases[] = {
      {"an icon that is null", "icon", nullptr},
      {"an icon that is a list", "icon", nlohmann::json::array({"a.png"})},
      {"an icon that is an object", "icon", nlohmann::json::object()},
      {"no background", "image", nlohmann::json::value_t::discarded},
      {"a store link of 3000 bytes", "linkofgame", "https://store.example/" + std::string(3000, 'a')},
      {"a name that is true", "GameName", true},
      {"no package name", "packagename", nlohmann::json::value_t::discarded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json list = nlohmann::json::array();
    // The list starts with the own entry, so its indexes are those of `games` and list[2] is the
    // middle one of the three others.
    for (const Game& g : games) list.push_back(entry(g, base));
    if (c.value.is_discarded())
      list[2].erase(c.key);
    else
      list[2][c.key] = c.value;
    serve_feed(feed(list));
    TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
    promo_test::settle(game);

    ASSERT_TRUE(CallForData::wide(game.runtime()).Fetched);
    const std::shared_ptr<game::PromotionRecord> record = CallForData::wide(game.runtime()).parseJSON;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GameName, (std::vector<std::string>{games[1].name, games[3].name})) << "the others, in order";
    // Names and links are compared separately: dropping the game from one list but not from the
    // other would pair a name with the wrong store page.
    EXPECT_EQ(record->link, (std::vector<std::string>{feed_server::store_link(games[1]), feed_server::store_link(games[3])}));
    EXPECT_EQ(record->IconImages.size(), 2u);
    EXPECT_EQ(record->InterStitialImage.size(), 2u);
    EXPECT_TRUE(CallForData::wide(game.runtime()).InterstitialAdsCP);
    EXPECT_TRUE(game.object("Menu/CPShort").active_self()) << "the promotions show";
    std::vector<std::string> dropped;
    for (const std::string& line : game.logs())
      if (line.rfind("feed: leaving out a game: ", 0) == 0) dropped.push_back(line);
    // The feed is walked once for each kind of picture, yet the dropped game must be reported a
    // single time.
    ASSERT_EQ(dropped.size(), 1u);
    // The index is the place in the document, counting the own entry, and not the place among the
    // games kept.
    EXPECT_NE(dropped[0].find("games[2]"), std::string::npos) << dropped[0];
    EXPECT_LT(dropped[0].size(), 400u) << "a long field is quoted in part only";
  }
}

// A bad flag does not cost the feed or the other flags. One text that is no number, one fraction
// and one good value are read from the same entry.
TEST_F(Feed, AnOwnEntryFlagThatIsNoIntegerTakesItsDefault) {
  const std::string base = server.base_url();
  nlohmann::json list = nlohmann::json::array();
  for (const Game& g : games) list.push_back(entry(g, base));
  list[0]["BannerAd"] = "abc";
  list[0]["Interstitial"] = 1.5;
  list[0]["Slider"] = 0;
  serve_feed(feed(list));
  TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
  promo_test::settle(game);

  ASSERT_TRUE(CallForData::wide(game.runtime()).Fetched);
  EXPECT_EQ(game::promotion_fetch(game.runtime()).Banner, game::PromotionFetch::kFlagDefault);
  EXPECT_EQ(game::promotion_fetch(game.runtime()).interstitial, game::PromotionFetch::kFlagDefault);
  EXPECT_EQ(game::promotion_fetch(game.runtime()).slider, 0) << "a good flag is still read";
  const std::shared_ptr<game::PromotionRecord> record = CallForData::wide(game.runtime()).parseJSON;
  EXPECT_EQ(record->GameName.size(), 3u) << "every other game shows";
  const auto logs = game.logs();
  // One line for "abc" and one for 1.5. The good flag and the games add none with this prefix.
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.rfind("feed: ", 0) == 0; }), 2);
}

TEST_F(Feed, NamesAndTitlesAreCutBeforeTheyAreLaidOut) {
  const std::string base = server.base_url();
  std::string words;  // 450,000 of them, within the feed's megabyte
  // Two bytes each, so 900,000 bytes in all. The feed has to stay small enough to be accepted, or
  // the test would meet the size limit instead of the cut of a single name.
  for (int i = 0; i < 450'000; ++i) words += "w ";
  nlohmann::json list = nlohmann::json::array({entry(games[0], base), entry(games[1], base)});
  list[1]["GameName"] = "Ä" + words;  // a character of two bytes first, so no cut can split one
  serve_feed(nlohmann::json{{"title", words.substr(0, 1000)}, {"games", list}}.dump());
  TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
  promo_test::settle(game);

  ASSERT_TRUE(CallForData::wide(game.runtime()).Fetched);
  // The shared pointer is kept in a local of its own, so the reference below stays valid for the
  // rest of the test.
  const std::shared_ptr<game::PromotionRecord> shared = CallForData::wide(game.runtime()).parseJSON;
  const game::PromotionRecord& record = *shared;
  ASSERT_EQ(record.GameName.size(), 1u);
  // The limit applies to the text before the mark is added, so the mark's bytes are allowed on
  // top. "…" takes three bytes in UTF-8, which is also why the last three are compared below.
  EXPECT_LE(record.GameName[0].size(), game::promo::kMaxFeedTextBytes + std::string("…").size());
  EXPECT_EQ(record.GameName[0].rfind("Äw w w", 0), 0u);
  EXPECT_EQ(record.GameName[0].substr(record.GameName[0].size() - 3), "…");
  EXPECT_LE(record.title.size(), game::promo::kMaxFeedTextBytes + std::string("…").size());
}

// Three games and six broken pictures: all three icons, one background and two full pictures. A
// game is not dropped for a picture that fails; its place in the list is filled with the
// placeholder, so the indexes keep matching.
TEST_F(Feed, PicturesThatCannotBeHadGetThePlaceholderInTheirPlace) {
  const std::string base = server.base_url();
  std::string huge = feed_server::make_png(4, 4, 0x102030);
  // IHDR width and height, big-endian at bytes 16 and 20: a header claiming 60000 × 60000.
  for (int at : {16, 20}) {
    huge[at] = 0;
    huge[at + 1] = 0;
    huge[at + 2] = static_cast<char>(0xEA);
    huge[at + 3] = static_cast<char>(0x60);
  }
  // Cut in half below: the header is whole and gives a sensible size, and the trouble shows only
  // once the pixels are read.
  const std::string png = feed_server::make_png(64, 64, 0x445566);
  server.set("/bad/text.png", {200, "image/png", "this is not a picture"});
  server.set("/bad/huge.png", {200, "image/png", huge});
  server.set("/bad/cut.png", {200, "image/png", png.substr(0, png.size() / 2)});
  server.set("/bad/gone.png", {404, "text/html", "<h1>gone</h1>"});
  nlohmann::json list = nlohmann::json::array();
  // The own entry is not in this feed, so list[0] belongs to games[1] and list[2] to games[3].
  for (int i = 1; i <= 3; ++i) list.push_back(entry(games[static_cast<std::size_t>(i)], base));
  list[0]["icon"] = base + "/bad/text.png";
  list[1]["icon"] = base + "/bad/huge.png";
  list[2]["icon"] = "http://127.0.0.1:1/refused.png";
  list[0]["image"] = base + "/bad/cut.png";
  list[1]["fullimage"] = base + "/bad/gone.png";
  list[2]["fullimage"] = "file:///etc/hostname";
  serve_feed(feed(list));

  TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
  promo_test::settle(game);

  const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game.runtime()).parseJSON;
  ASSERT_TRUE(record);
  ASSERT_EQ(record->IconImages.size(), 3u);
  ASSERT_EQ(record->BackImages.size(), 3u);
  ASSERT_EQ(record->InterStitialImage.size(), 3u);
  const auto placeholder = iron::placeholder_texture();
  // Compares the texture itself and not its colour, so a real picture that happened to look like
  // the placeholder would not count. The check for null comes first because p is dereferenced
  // after it.
  auto is_placeholder = [&](const iron::PictureRef& p) { return p && p->texture == placeholder; };
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(is_placeholder(record->IconImages[i])) << "icon " << i;
  EXPECT_TRUE(is_placeholder(record->BackImages[0]));
  EXPECT_FALSE(is_placeholder(record->BackImages[1])) << "the good pictures around them are kept";
  // The colour of games[3] at index 2 shows that the placeholder at index 0 took a place of its
  // own and did not shift the pictures after it.
  EXPECT_TRUE(promo_test::near_colour(promo_test::colour_of(record->BackImages[2]), games[3].colour));
  EXPECT_FALSE(is_placeholder(record->InterStitialImage[0]));
  EXPECT_TRUE(is_placeholder(record->InterStitialImage[1]));
  EXPECT_TRUE(is_placeholder(record->InterStitialImage[2])) << "only http and https addresses are fetched";
  EXPECT_TRUE(game::CallForData::wide(game.runtime()).InterstitialAdsCP);
  EXPECT_TRUE(game.object("Menu/CPShort").active_self());
}

// 24 pictures of 2048 × 2048 would need 16 MB each at four bytes a pixel, 384 MB together. Scaled
// down while decoding, an icon takes 262,144 bytes and each of the others 2,073,600, about 34 MB
// for all eight games.
TEST_F(Feed, EightGamesOfBigPicturesStayWithinThePictureBudget) {
  // Each entry points at the same small file of a big picture, three times.
  server.set("/big.png", {200, "image/png", feed_server::make_png(2048, 2048, 0x6a2c91)});
  const std::string big = server.base_url() + "/big.png";
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < 8; ++i) {
    Game g{"com.example.big" + std::to_string(i), "Big " + std::to_string(i), 0x6a2c91};
    nlohmann::json e = entry(g, server.base_url());
    e["icon"] = e["image"] = e["fullimage"] = big;
    list.push_back(e);
  }
  serve_feed(feed(list));

  TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
  promo_test::settle(game);

  const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game.runtime()).parseJSON;
  ASSERT_TRUE(record);
  ASSERT_EQ(record->InterStitialImage.size(), 8u);
  const iron::PictureDecoder& pictures = iron::picture_decoder(game.runtime());
  EXPECT_LE(pictures.bytes_in_use(), iron::kDefaultPictureBudget);
  // Shown at the size of the screen and of the icon button, all of them fit.
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("game " + std::to_string(i));
    // A width that is not 256 would mean that the icon was kept at another size, or that the
    // placeholder took its place. The source is square, so checking one side is enough.
    EXPECT_EQ(record->IconImages[i]->width, 256.0f);
    EXPECT_EQ(record->BackImages[i]->height, 720.0f);
    EXPECT_EQ(record->InterStitialImage[i]->width, 720.0f);
    EXPECT_TRUE(promo_test::near_colour(promo_test::colour_of(record->InterStitialImage[i]), 0x6a2c91));
  }
}

TEST_F(Feed, PicturesPastTheBudgetGetThePlaceholderAndOneLogLine) {
  // At 1024 × 1024 the source is still larger than both target sizes, so the pictures are again
  // scaled to 256 and 720 before they count against the budget.
  server.set("/big.png", {200, "image/png", feed_server::make_png(1024, 1024, 0x6a2c91)});
  const std::string big = server.base_url() + "/big.png";
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < 3; ++i) {
    nlohmann::json e = entry(games[static_cast<std::size_t>(i + 1)], server.base_url());
    e["icon"] = e["image"] = e["fullimage"] = big;
    list.push_back(e);
  }
  serve_feed(feed(list));
  // Icons take 256 KB each, the six other pictures (720 × 720) 2 MB each: in whatever order they
  // arrive, 5 MB hold the three icons and two of the others.
  TestGame game({{"PromoMenu", promo_test::menu_scene()}},
                promo_test::config_for(server, {{"picture_budget_mb", "5"}}));
  // In bytes: three icons are 786,432 and two others 4,147,200, together 4,933,632 of 5,242,880. A
  // third big one would not fit even without icons, and after two big ones there is still room for
  // all three icons.
  promo_test::settle(game);

  const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game.runtime()).parseJSON;
  ASSERT_TRUE(record);
  const auto placeholder = iron::placeholder_texture();
  for (const auto& icon : record->IconImages) EXPECT_NE(icon->texture, placeholder);
  int shown = 0, placeholders = 0;
  for (const auto* pictures : {&record->BackImages, &record->InterStitialImage})
    for (const auto& p : *pictures) (p->texture == placeholder ? placeholders : shown) += 1;
  // Only the totals are fixed. Which two of the six get in depends on the order in which the
  // downloads finish, so no index is checked.
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(placeholders, 4);
  EXPECT_LE(iron::picture_decoder(game.runtime()).bytes_in_use(), std::size_t{5} << 20);
  std::size_t budget_lines = 0;
  // Adds 1 for every entry that equals the whole text. Four pictures are turned away, but the
  // message may come once.
  for (const auto& e : game.device().entries())
    budget_lines += e.text == "pictures: over the 5 MB picture budget; further pictures show the placeholder";
  EXPECT_EQ(budget_lines, 1u);
}

// Three loads of the same scene within one run: the first fetch fails, the second succeeds and the
// third must not fetch. The server's hit count tells them apart, going 1, 2, 2.
TEST_F(Feed, OneSuccessfulFetchServesTheRestOfTheRunAndAFailureIsRetriedByTheNextScreen) {
  serve_feed("", 500);
  TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
  promo_test::settle(game);
  ASSERT_FALSE(game::CallForData::wide(game.runtime()).Fetched);
  ASSERT_EQ(server.hits("/games/getjson"), 1);

  // Puts the good feed in place of the 500 answer, so the next load can succeed.
  feed_server::serve_catalogue(server, games, kOwnPackage);
  game.runtime().load_scene("PromoMenu");
  promo_test::settle(game);
  ASSERT_TRUE(game::CallForData::wide(game.runtime()).Fetched);
  EXPECT_EQ(server.hits("/games/getjson"), 2);
  const std::shared_ptr<game::PromotionRecord> first = game::CallForData::wide(game.runtime()).parseJSON;

  game.runtime().load_scene("PromoMenu");
  // A single frame and no settle, so the panels checked next can only come from the stored record.
  game.runtime().run_frame(0.0);
  EXPECT_TRUE(game.object("Menu/CPShort").active_self()) << "shown on the first frame, before any transfer";
  EXPECT_TRUE(game.object("Menu/CrossPromotionScroller").active_self());
  // Gives a needless fetch the time to reach the server; without it the unchanged hit count would
  // prove little.
  promo_test::settle(game);
  EXPECT_EQ(server.hits("/games/getjson"), 2) << "no second fetch";
  // Compares pointers: the very same record must be in use, not an equal one parsed anew. `first`
  // keeps the old record alive, so its address cannot be taken by another.
  EXPECT_EQ(game::CallForData::wide(game.runtime()).parseJSON, first) << "the stored record is shown";
  iron::SceneObject& content = game.object("Menu/CrossPromotionScroller/Content");
  ASSERT_EQ(content.children().size(), 3u) << "the list is built again from the stored record";
  EXPECT_EQ(content.children()[2]->get<iron::Image>()->sprite, first->BackImages[2]);
}

TEST_F(Feed, ASecondPresenterWaitsForTheFetchUnderWayInsteadOfStartingAnother) {
  std::string scene = promo_test::menu_scene();
  // A second reader in the same scene, with panels of its own.
  const std::string second = R"({"name": "Promo2", "components": [{"type": "CallForData", "CPShort": "Panel2"}]},
    {"name": "Panel2", "active": false},
    )";
  // The search text includes the closing quote after Promo, so longer names do not match. The
  // inserted piece ends with a comma and goes in front of an existing object, which keeps the list
  // valid. If the text were not found, insert would throw instead of letting the test run with one
  // reader.
  scene.insert(scene.find(R"({"name": "Promo")"), second);
  TestGame game({{"PromoMenu", scene}}, promo_test::config_for(server));
  promo_test::settle(game);
  EXPECT_EQ(server.hits("/games/getjson"), 1);
  EXPECT_TRUE(game::CallForData::wide(game.runtime()).Fetched);
  // Panel2 starts inactive and is named by the second reader alone, so finding it on shows that
  // this reader was served too, although there was only one request.
  EXPECT_TRUE(game.object("Panel2").active_self());
  EXPECT_EQ(game::CallForData::wide(game.runtime()).parseJSON->IconImages.size(), 3u);
}

}  // namespace
