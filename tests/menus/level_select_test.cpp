// The level select screen of the shipped "LevelManager": the unlock pass, choosing a mission by
// its icon, the resets, the way back and the progress shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ads/BannerAd.h"
#include "menus/LevelManager.h"
#include "menus/menu_scenes.h"
#include "platform/animation/animator.h"
#include "platform/ui/layout.h"
#include "platform/ui/sight.h"
#include "platform/ui/widgets.h"
#include "support/test_game.h"

using menu_test::kEmptyScene;
using testing_support::TestGame;

namespace {

// Must equal the number of icons in the shipped scene. The unlock test checks it against
// TotalNumberOfLevels.
constexpr int kMissions = 20;

// Opens the shipped screen over a prepared store. "Loading" and "InappScene" are empty and serve
// only as places to go.
std::unique_ptr<TestGame> level_select(const std::map<std::string, int>& store = {}) {
  auto game = std::make_unique<TestGame>(
      testing_support::SceneTexts{{"LevelManager", menu_test::shipped_scene("LevelManager")},
                                  {"Loading", kEmptyScene},
                                  {"InappScene", kEmptyScene}},
      menu_test::serving_ads());
  // The store is filled before the first frame, because the unlock pass runs as the screen starts
  // and would miss flags set later.
  for (auto& [key, value] : store) game->store().set_int(key, value);
  game->frames(2);
  return game;
}

std::string icon(int n) { return "Canvas/Icons/LevelIcon" + std::to_string(n); }

// Reads the unlocked missions off the screen instead of the store: a mission counts as open when
// its lock is hidden.
std::set<int> unlocked(TestGame& game) {
  std::set<int> open;
  for (int n = 1; n <= kMissions; ++n)
    if (!game.object(icon(n) + "/Lock").active_self()) open.insert(n);
  return open;
}

// A running animator marks the mission that is open but not yet won.
std::set<int> animated(TestGame& game) {
  std::set<int> on;
  for (int n = 1; n <= kMissions; ++n)
    if (game.get<iron::Animator>(icon(n)).enabled()) on.insert(n);
  return on;
}

// Both ends are included, and a `from` above `to` gives an empty set.
std::set<int> range(int from, int to) {
  std::set<int> r;
  for (int n = from; n <= to; ++n) r.insert(n);
  return r;
}

std::vector<std::string> ads(TestGame& game) {
  std::vector<std::string> lines;
  // Banner lines are skipped so that an empty list means that no ad was provoked by the test.
  for (auto& e : game.device().entries())
    if (e.kind == iron::RecordingDevice::Entry::Kind::kAd && e.text != "second.banner shown") lines.push_back(e.text);
  return lines;
}

TEST(LevelSelect, UnlocksEveryCompletedMissionAndTheOneAfterTheHighest) {
  std::map<std::string, int> first_five;
  for (int n = 1; n <= 5; ++n) first_five["Level" + std::to_string(n)] = 1;
  std::map<std::string, int> all;
  for (int n = 1; n <= kMissions; ++n) all["Level" + std::to_string(n)] = 1;
  struct Case {
    const char* name;
    std::map<std::string, int> store;
    std::set<int> unlocked;
    std::set<int> animated;
  };
  // Each flag of exactly 1 opens its own icon, and the one after the highest opens too. With only
  // "Level3" set, 3 and 4 open while 1 and 2 stay locked. With all 20 set there is no next icon,
  // so none is animated.
  for (const Case& c : {
           Case{"nothing done", {}, {1}, {1}},
           Case{"1 to 5 done", first_five, range(1, 6), {6}},
           Case{"all done", all, range(1, kMissions), {}},
           Case{"a gap: only 3 done", {{"Level3", 1}}, {3, 4}, {4}},
           Case{"a flag of 2 is not done", {{"Level1", 2}}, {1}, {1}},
       }) {
    SCOPED_TRACE(c.name);
    auto game = level_select(c.store);
    EXPECT_EQ(unlocked(*game), c.unlocked);
    EXPECT_EQ(animated(*game), c.animated);
    EXPECT_EQ(game->get<game::LevelManager>("LevelSelect").TotalNumberOfLevels, kMissions);
  }
}

TEST(LevelSelect, FindsAnIconsLockByItsNameWhereverItStandsAmongTheChildren) {
  nlohmann::json scene = nlohmann::json::parse(menu_test::shipped_scene("LevelManager"));
  nlohmann::json& children = scene["templates"]["LevelIcon"]["children"];
  // Guards the premise: if the lock stood elsewhere in the shipped template, the rotation would
  // not put it first.
  ASSERT_EQ(children[1]["name"], "Lock");
  // Rotating left by one moves the first child to the end and the lock from index 1 to 0, so code
  // that took the lock by position would switch the wrong child.
  std::rotate(children.begin(), children.begin() + 1, children.end());  // Lock first, Number second
  TestGame game({{"LevelManager", scene.dump()}, {"Loading", kEmptyScene}}, menu_test::serving_ads());
  game.store().set_int("Level1", 1);
  game.frames(2);
  EXPECT_EQ(unlocked(game), range(1, 2));
  EXPECT_TRUE(game.object(icon(3) + "/Number").active_self()) << "only the lock is switched";
  // Mission 2 is open through the flag of mission 1, so its press must be accepted with the new
  // order as well.
  ASSERT_TRUE(game.get<iron::Button>(icon(2)).press());
  EXPECT_EQ(game.store().get_int("CurrentLevel", 0), 2);
}

TEST(LevelSelect, AnIconStartsItsMissionOnlyWhenUnlocked) {
  struct Case {
    int icon;
    bool starts;
  };
  // With 1 to 6 done, 7 is the open one and 3 is a replay. 8 is the first locked icon and 20 the
  // last.
  for (const Case& c : {Case{7, true}, Case{3, true}, Case{8, false}, Case{20, false}}) {
    SCOPED_TRACE(c.icon);
    std::map<std::string, int> done;
    for (int n = 1; n <= 6; ++n) done["Level" + std::to_string(n)] = 1;
    auto game = level_select(done);
    // The press succeeds on a locked icon too. The refusal comes from the screen's own check, so
    // this holds in all four cases.
    ASSERT_TRUE(game->get<iron::Button>(icon(c.icon)).press());
    EXPECT_EQ(game->store().has("CurrentLevel"), c.starts);
    EXPECT_EQ(game->store().get_int("CurrentLevel", 0), c.starts ? c.icon : 0) << "stored before the scene changes";
    game->frames(1);
    EXPECT_EQ(game->runtime().active_scene_name(), c.starts ? "Loading" : "LevelManager");
    EXPECT_TRUE(ads(*game).empty()) << "choosing a mission shows no advertisement";
  }
}

// Asks whether the tick is really drawn on the screen, since an active object can still be covered
// by another.
TEST(LevelSelect, WonMissionsShowATickApartFromTheOpenOneAndTheLockedOnes) {
  auto game = level_select({{"Level1", 1}, {"Level2", 1}});
  game->seconds(3.5);  // the cover over the list lifts
  const iron::UiScreen screen = iron::ui_screen(int(iron::kReferenceWidth), int(iron::kReferenceHeight));
  std::set<int> ticked;
  // An icon without a tick object simply counts as not ticked.
  for (int n = 1; n <= kMissions; ++n)
    if (const iron::SceneObject* tick = game->scene().find(icon(n) + "/Tick/Look_TickStep3"))
      if (iron::ui_sight(game->scene(), screen, *tick).drawn) ticked.insert(n);
  EXPECT_EQ(ticked, range(1, 2));
  EXPECT_EQ(animated(*game), std::set<int>{3}) << "the open one pulses instead";
}

TEST(LevelSelect, NumbersOutsideTheIconsDoNothing) {
  auto game = level_select();
  auto& screen = game->get<game::LevelManager>("LevelSelect");
  // Calls the handler directly, as no icon carries these numbers: 0 and -1 lie below the range, 21
  // just above it.
  for (int i : {0, -1, kMissions + 1}) screen.MadClick(i);
  game->frames(1);
  EXPECT_FALSE(game->store().has("CurrentLevel"));
  EXPECT_EQ(game->runtime().active_scene_name(), "LevelManager");
}

TEST(LevelSelect, ResetShowsAVideoAndClearsOnlyTheMissionFlags) {
  // The coins and the hero flag are bystanders that this reset must leave alone.
  auto game = level_select({{"Level1", 1}, {"Level2", 1}, {"Score", 900}, {"item2", 1}});
  ASSERT_EQ(unlocked(*game), range(1, 3));
  // The first press only opens the question. The flags change with the second.
  ASSERT_TRUE(game->get<iron::Button>("Canvas/Reset").press()) << "asks first";
  ASSERT_TRUE(game->get<iron::Button>("Canvas/ConfirmReset/Reset_yes").press());
  EXPECT_EQ(ads(*game), std::vector<std::string>{"first.default shown"});
  // Covers all twenty missions, so flags that were never set must be written as well. The default
  // of -1 would expose a missing one.
  for (int n = 1; n <= kMissions; ++n) {
    EXPECT_TRUE(game->store().has("Level" + std::to_string(n))) << "written 0, not deleted";
    EXPECT_EQ(game->store().get_int("Level" + std::to_string(n), -1), 0);
  }
  EXPECT_EQ(game->store().get_int("Score", 0), 900);
  EXPECT_EQ(game->store().get_int("item2", 0), 1);
  // The locks are set again only when the screen has been loaded anew, a frame later.
  game->frames(1);
  EXPECT_EQ(unlocked(*game), std::set<int>{1}) << "the screen is rebuilt";
}

TEST(LevelSelect, BackShowsAnInterstitialAndEndsTheBanners) {
  auto game = level_select();
  ASSERT_TRUE(game->get<iron::Button>("Canvas/Back").press());
  EXPECT_EQ(ads(*game), std::vector<std::string>{"second.interstitial shown"});
  // Read before the frame that leaves the screen, so the flag is cleared by the press itself.
  EXPECT_FALSE(game::BannerAd::wide(game->runtime()).showBanner);
  game->frames(1);
  EXPECT_EQ(game->runtime().active_scene_name(), "InappScene");
}

TEST(LevelSelect, NextLevelOpenAdvancesAndMarksTheNextMission) {
  struct Case {
    std::map<std::string, int> store;
    int current;
    std::set<int> unlocked;  // after the screen has loaded again
  };
  // The stored mission goes up by one and the new one is flagged. A missing key counts as 0 and
  // gives 1, which opens 1 and 2. From 4 it becomes 5, which opens 5 and 6. From 20 it becomes 21,
  // a flag without an icon, so only mission 1 is open.
  for (const Case& c : {Case{{}, 1, {1, 2}}, Case{{{"CurrentLevel", 4}}, 5, {5, 6}},
                        Case{{{"CurrentLevel", kMissions}}, kMissions + 1, {1}}}) {
    SCOPED_TRACE(c.current);
    auto game = level_select(c.store);
    ASSERT_TRUE(game->get<iron::Button>("Canvas/Shortcuts/NextLevelOpen").press()) << "asks first";
    ASSERT_TRUE(game->get<iron::Button>("Canvas/ConfirmNextLevelOpen/NextLevelOpen_yes").press());
    EXPECT_EQ(game->store().get_int("CurrentLevel", 0), c.current);
    EXPECT_EQ(game->store().get_int("Level" + std::to_string(c.current), 0), 1);
    game->frames(1);
    EXPECT_EQ(unlocked(*game), c.unlocked) << "no icon shows a mission past the last";
  }
}

// Unlike the other reset, which writes zeros, this one empties the store, coins and unrelated keys
// included.
TEST(LevelSelect, ResetLevelWipesEverything) {
  auto game = level_select({{"Level1", 1}, {"Score", 900}, {"show", 1}});
  ASSERT_TRUE(game->get<iron::Button>("Canvas/Shortcuts/ResetLevel").press()) << "asks first";
  ASSERT_TRUE(game->get<iron::Button>("Canvas/ConfirmResetLevel/ResetLevel_yes").press());
  // Checked before the next frame, while nothing has had a chance to write again.
  EXPECT_TRUE(game->store().entries().empty());
  game->frames(1);
  EXPECT_EQ(unlocked(*game), std::set<int>{1});
}

TEST(LevelCompleted, RecordsTheCurrentMission) {
  // The flag's name is built from this number: 20 gives "Level20".
  auto game = level_select({{"CurrentLevel", 20}});
  game::LevelManager::LevelCompleted(game->runtime());
  // Recording the same mission twice must leave the store as one call does.
  game::LevelManager::LevelCompleted(game->runtime());
  EXPECT_EQ(game->store().entries(), (std::map<std::string, std::int32_t>{{"CurrentLevel", 20}, {"Level20", 1}}));
}

}  // namespace
