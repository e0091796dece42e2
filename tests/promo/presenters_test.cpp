// The presenters that read CallForData's record: the scroll list, the rotating button, the panel
// shown only after a fetch, and the list that keeps its selected entry in view.
#include <gtest/gtest.h>

#include "platform/image/image_decoder.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "promo/AutoScrollVertical.h"
#include "promo/JsonConvert.h"
#include "promo/JsonScrollHandler.h"
#include "promo_game.h"

using game::CallForData;
using promo_test::kOwnPackage;
using testing_support::TestGame;

namespace {

// Each test calls `serve` first to choose the catalogue size, then builds a game against that
// server and settles it before looking at what the presenters made of CallForData's record. The
// game is a local of the test, so it is gone before the server is.
class Presenters : public ::testing::Test {
 protected:
  // The sample catalogue cut or grown to `others` promoted games (at most four).
  void serve(std::size_t others) {
    // The sample holds the own entry and three promoted games; the extra one below makes four.
    games = feed_server::sample_games(kOwnPackage);
    games.push_back({"example.ironworks.quarry", "Quarry Quake", 0xd35400});
    // One more than `others` for the own entry at index 0: serve(1) keeps games[0] and games[1].
    // Above four, resize would append blank games.
    games.resize(others + 1);
    feed_server::serve_catalogue(server, games, kOwnPackage);
  }
  iron::SceneObject& content(TestGame& game) { return game.object("Menu/CrossPromotionScroller/Content"); }

  feed_server::Server server;
  std::vector<feed_server::Game> games;
};

TEST_F(Presenters, TheScrollListNamesEntriesByIndexAndOpensTheirOwnGame) {
  serve(4);
  TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
  promo_test::settle(game);
  const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game.runtime()).parseJSON;
  ASSERT_TRUE(record);
  // Fatal, because the loop below indexes the children.
  ASSERT_EQ(content(game).children().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const iron::SceneObject& entry = *content(game).children()[i];
    // The name is more than a label: a press uses it to find the entry's link, as the renamed
    // entries further down show.
    EXPECT_EQ(entry.name(), std::to_string(i));
    EXPECT_EQ(entry.get<iron::Image>()->sprite, record->BackImages[i]);
    EXPECT_EQ(entry.get<iron::UiRect>()->y, 100.0f * static_cast<float>(i)) << "stacked downwards";
  }
  // Every background was downloaded twice: once converted, once again while the list was built.
  EXPECT_EQ(server.hits(feed_server::background_path(games[4])), 2);

  // Entry 3 is the fourth promoted game, hence games[4] with the own entry counted.
  ASSERT_TRUE(game.get<iron::Button>("Menu/CrossPromotionScroller/Content/3").press());
  EXPECT_EQ(promo_test::opened_urls(game), std::vector<std::string>{feed_server::store_link(games[4])});

  // Renamed entries, whose names are no index of the list, open nothing.
  iron::SceneObject& entry = game.object("Menu/CrossPromotionScroller/Content/2");
  // Valid indices are 0 to 3, so "4" is the first one past the end. "2a" and " 2" would give 2
  // under a lenient parse such as atoi, so the entire name has to be a number.
  for (const char* name : {"4", "-1", "70000", "2a", " 2", ""}) {
    SCOPED_TRACE(name);
    entry.set_name(name);
    ASSERT_TRUE(entry.get<iron::Button>()->press());
    // The one URL is from the press of entry 3 above; none of these presses adds to it.
    EXPECT_EQ(promo_test::opened_urls(game).size(), 1u);
  }
}

TEST_F(Presenters, TheScrollListUsesWhatTheRecordHoldsWhenItIsEnabled) {
  serve(3);
  const std::string base = server.base_url();
  struct Case {
    const char* name;
    bool record;
    std::size_t converted;  // background pictures already in the record
  };
  for (const Case& c : {Case{"no feed parsed in this run", false, 0}, Case{"pictures still downloading", true, 1}}) {
    SCOPED_TRACE(c.name);
    TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
    // The record is filled by hand to freeze a half-finished download: three links, but just the
    // first picture converted.
    if (c.record) {
      auto record = std::make_shared<game::PromotionRecord>();
      // Starts at 1 to leave out the own entry, as the real record does.
      for (std::size_t i = 1; i <= 3; ++i) {
        record->BackImageLink.push_back(base + feed_server::background_path(games[i]));
        record->link.push_back(feed_server::store_link(games[i]));
      }
      record->BackImages.push_back(iron::whole_picture(iron::placeholder_texture(), 0.5f, 0.5f));
      game::CallForData::wide(game.runtime()).parseJSON = record;
    }
    // Must come after the record is in place, because the list is built from what it finds when
    // enabled. In the case without a record it stays empty even after the network has settled.
    game.get<game::JsonScrollHandler>("ListBuilder").set_enabled(true);
    promo_test::settle(game);
    const auto& entries = content(game).children();
    ASSERT_EQ(entries.size(), c.record ? 3u : 0u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Only entry 0 gets a sprite in the second case; entries 1 and 2 are still without one once
      // all transfers are over.
      EXPECT_EQ(entries[i]->get<iron::Image>()->sprite != nullptr, i < c.converted) << i;
      EXPECT_EQ(entries[i]->get<iron::Image>()->picture, "entry_frame") << "the template's picture stays";
    }
    if (c.record) {
      // Entry 2 has no downloaded picture, yet its link must work.
      ASSERT_TRUE(entries[2]->get<iron::Button>()->press());
      EXPECT_EQ(promo_test::opened_urls(game), std::vector<std::string>{feed_server::store_link(games[3])});
    }
  }
}

TEST_F(Presenters, TheRotatingButtonCyclesThroughEveryGameEveryTwoSeconds) {
  struct Case {
    std::size_t games;
    std::vector<std::size_t> shown;  // promoted game on show at each step
  };
  for (const Case& c : {Case{1, {0, 0, 0, 0}}, Case{3, {0, 1, 2, 0}}}) {
    SCOPED_TRACE(c.games);
    serve(c.games);
    TestGame game({{"PromoMenu", promo_test::menu_scene()}}, promo_test::config_for(server));
    // No game time passes here, so the first icon has to appear without waiting for a two-second
    // step.
    promo_test::settle(game);
    auto& rotating = game.get<game::JsonConvert>("Menu/CPShort/CrossPromotionClick");
    auto& icon = game.get<iron::Image>("Menu/CPShort/CrossPromotionClick");
    auto& button = game.get<iron::Button>("Menu/CPShort/CrossPromotionClick");
    const std::shared_ptr<game::PromotionRecord> record = game::CallForData::wide(game.runtime()).parseJSON;
    std::vector<std::string> expected_urls;
    for (std::size_t step = 0; step < c.shown.size(); ++step) {
      SCOPED_TRACE(step);
      // 125 frames of 1/60 s are about 2.08 s. The surplus adds up to only 0.25 s over three
      // steps, so each check still falls within its own step.
      if (step > 0) game.frames(125);  // a little over 2 s
      const std::size_t g = c.shown[step];
      EXPECT_EQ(icon.sprite, record->IconImages[g]);
      EXPECT_EQ(rotating.CurrenLink, feed_server::store_link(games[g + 1]));
      // `count` is already the next game, not the one on show: with three games it reads 1, 2, 0,
      // 1, and with a single game it stays 0.
      EXPECT_EQ(rotating.count, static_cast<int>((g + 1) % c.games));
      ASSERT_TRUE(button.press());
      // Collected over the steps so that the final comparison covers the order of the presses as
      // well as their number.
      expected_urls.push_back(feed_server::store_link(games[g + 1]));
    }
    EXPECT_EQ(promo_test::opened_urls(game), expected_urls) << "each press opens the game on show";
  }
}

TEST_F(Presenters, TheRotatingButtonWaitsForARecordAndOpensNothingBeforeItsFirstIcon) {
  serve(3);
  // No CallForData in this scene, so no record exists until the test puts one in.
  const char* scene = R"({"objects": [
    {"name": "CrossPromotionClick", "tag": "CPButton", "components": [
      {"type": "Image"}, {"type": "JsonConvert"},
      {"type": "Button", "onClick": [{"target": "CrossPromotionClick", "call": "CrossPromotionClick"}]}]}]})";
  TestGame game({{"Level", scene}}, promo_test::config_for(server));
  // More than two steps without a record, which must leave the index alone and the component still
  // running.
  game.seconds(5);
  auto& rotating = game.get<game::JsonConvert>("CrossPromotionClick");
  EXPECT_EQ(rotating.count, 0);
  EXPECT_FALSE(game.get<iron::Image>("CrossPromotionClick").sprite);
  ASSERT_TRUE(game.get<iron::Button>("CrossPromotionClick").press());
  EXPECT_TRUE(promo_test::opened_urls(game).empty());

  // Icons arriving later are picked up at the next step.
  auto record = std::make_shared<game::PromotionRecord>();
  // Two entries are announced but IconImages is still empty, so the number of addresses can't be
  // taken as the number of pictures.
  record->icon = {"a", "b"};
  record->link = {"https://play.ironpolis.example/store/a", "https://play.ironpolis.example/store/b"};
  game::CallForData::wide(game.runtime()).parseJSON = record;
  // Each 2.1 s wait covers one two-second step.
  game.seconds(2.1);
  EXPECT_EQ(rotating.count, 0) << "no picture for entry 0 yet";
  record->IconImages.push_back(iron::whole_picture(iron::placeholder_texture(), 0.5f, 0.5f));
  game.seconds(2.1);
  EXPECT_EQ(rotating.CurrenLink, record->link[0]);
  EXPECT_EQ(rotating.count, 1);
  game.seconds(2.1);
  // The index waits at the missing picture; it neither skips it nor goes back to entry 0.
  EXPECT_EQ(rotating.count, 1) << "entry 1 has no picture yet";
}

TEST_F(Presenters, CpCheckerShowsItsPanelOnlyAfterAFetchOfThisRun) {
  serve(3);
  std::string scene = promo_test::menu_scene();
  // The new objects go in front of the Promo object as text, and the trailing comma keeps the JSON
  // array valid. The search string must match the fixture file exactly: if it isn't found, insert
  // throws std::out_of_range.
  scene.insert(scene.find(R"({"name": "Promo")"),
               R"({"name": "Checker", "components": [{"type": "CP_checker", "CP": "MoreGames"}]},
                  {"name": "MoreGames", "active": false},
                  )");
  TestGame game({{"PromoMenu", scene}}, promo_test::config_for(server));
  promo_test::settle(game);
  EXPECT_FALSE(game.object("MoreGames").active_self()) << "the fetch finished after the checker's first frame";
  ASSERT_TRUE(game::CallForData::wide(game.runtime()).Fetched);
  // The fetched flag belongs to the runtime and outlives the scene, so the reloaded checker finds
  // it set in its first frame.
  game.runtime().load_scene("PromoMenu");
  game.frames(1);
  EXPECT_TRUE(game.object("MoreGames").active_self());
}

TEST(AutoScrollVertical, EasesTowardsTheSelectedEntryOfItsOwnList) {
  // A 300-high viewport over 1000 of content, a quarter down from the top; entries 100 high,
  // placed by their distance up from the content's centre.
  auto scene = [](float content_height, float entry_up) {
    // The entry's `y` is the negated `entry_up`, since `y` grows downwards while the test counts
    // upwards from the centre. AutoScrollVertical is given no references here and has to find the
    // view and its content itself.
    return R"({"objects": [
      {"name": "List", "components": [
        {"type": "UiRect", "width": 600, "height": 300},
        {"type": "ScrollView", "content": "List/Content", "viewportHeight": 300, "contentHeight": )" +
           std::to_string(content_height) + R"(, "position": 0.25},
        {"type": "AutoScrollVertical"}],
       "children": [{"name": "Content", "components": [{"type": "UiRect", "height": )" +
           std::to_string(content_height) + R"(}],
         "children": [
           {"name": "Entry", "components": [{"type": "UiRect", "height": 100, "y": )" + std::to_string(-entry_up) +
           R"(}, {"type": "Button"}], "children": [{"name": "Label", "components": [{"type": "UiRect"}]}]}]}]},
      {"name": "OtherList", "children": [{"name": "Entry", "components": [{"type": "Button"}]}]}]})";
  };
  // The cases that expect 0.25 are those where the view must not move. Among them, content of 300
  // makes H - V zero and content of 100 makes it negative, so the target formula can't be used for
  // either.
  struct Case {
    const char* name;
    float content_height;
    float entry_up;
    const char* selected;  // nullptr: nothing selected
    float position;        // after one frame; the view counts 0 at the top
  };
  // With H = 1000, V = 300 and n = 0.75 (0 at the bottom) the view spans 25 … 325 around the
  // content's centre. Above it (top 450): a = 450 - 300 + 100, target clamp(1250 / 700) = 1.
  // Below it (bottom -350): a = -350 - 100, target (500 - 450) / 700, the view from -450 up.
  // Each frame eases by 10 · 0.02.
  const Case cases[] = {
      {"entry above the view", 1000, 400, "List/Content/Entry", 1 - (0.75f + 0.2f * (1 - 0.75f))},
      {"entry below the view", 1000, -300, "List/Content/Entry", 1 - (0.75f + 0.2f * (50.0f / 700.0f - 0.75f))},
      {"entry in view", 1000, 150, "List/Content/Entry", 0.25f},
      {"nothing selected", 1000, 400, nullptr, 0.25f},
      {"an entry of another list", 1000, 400, "OtherList/Entry", 0.25f},
      {"a child of an entry", 1000, 400, "List/Content/Entry/Label", 0.25f},
      {"content as tall as the view", 300, 400, "List/Content/Entry", 0.25f},
      {"content shorter than the view", 100, 400, "List/Content/Entry", 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame game({{"Menu", scene(c.content_height, c.entry_up)}});
    // Selected before the first frame, so that this one frame already eases towards it.
    if (c.selected) game.runtime().set_selected_ui(game.object(c.selected).ref());
    game.frames(1);
    auto& list = game.get<game::AutoScrollVertical>("List");
    ASSERT_TRUE(list.sr);
    EXPECT_EQ(list.contentRect.get(), &game.object("List/Content"));
    // For the entry above, n goes from 0.75 to 0.8, so the position becomes 0.2. For the one
    // below, the target is about 0.071, n becomes about 0.614 and the position about 0.386.
    EXPECT_NEAR(list.sr->position(), c.position, 1e-5);
    // Exact comparison works because the value is the same literal as in the table. A new case
    // that moves but expects exactly 0.25 would skip the checks below.
    if (!c.selected || c.position == 0.25f) continue;
    // Left to settle, the view ends up around the entry whichever side it started on.
    game.frames(120);
    const float H = c.content_height, V = 300, n = 1 - list.sr->position();
    // The view's lower edge, measured up from the content's centre. At the start n = 0.75 gives
    // 700 · 0.75 - 500 = 25, the lower end of the range given above.
    const float view_bottom = (H - V) * n - H / 2;
    // The entry reaches 50 either way from `entry_up`. At 400 it spans 350 to 450, which fits once
    // n is at least 650 / 700, about 0.93; easing by a fifth of the gap gets there in six frames.
    EXPECT_LE(view_bottom, c.entry_up - 50 + 1e-2f);
    EXPECT_GE(view_bottom + V, c.entry_up + 50 - 1e-2f);
  }
}

}  // namespace
