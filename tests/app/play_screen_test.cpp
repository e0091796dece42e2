// The play scene as a player sees it: which controls are drawn and touchable in each state, the
// ways out of an attempt, the briefing's clock and full-screen ads over the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "combat/EnemyCharacter.h"
#include "kits/ads/ad_networks.h"
#include "kits/character/hero_controller.h"
#include "mission/level_setting.h"
#include "mission/vGameController.h"
#include "platform/settings_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/sight.h"
#include "shared/attempt.h"
#include "support/player.h"
#include "support/shipped_scene.h"

using testing_support::Player;

namespace {

// Every control of play: none may show under the briefing, the story or a result screen.
const char* const kPlayControls[] = {"joy1", "joy2", "Attack", "Jump",    "Sprint",      "Fly",
                                     "FlyUp", "FlyDown", "Power1", "Power2", "pick_Car", "transfor_car"};

struct PlayScreen : ::testing::Test {
  void start(int mission) {
    runtime = testing_support::start_shipped_scene(mission);
    player = std::make_unique<Player>(*runtime);
    player->command("frames 1");
  }
  void expect_no_play_control(const char* state) {
    for (const char* name : kPlayControls) {
      EXPECT_FALSE(player->drawn(name)) << name << " " << state;
      EXPECT_NE(player->error_of(std::string("tap ") + name), "") << name << " " << state;
    }
  }
  void kill(int mission, int count) {
    for (int k = 1; k <= count; ++k) player->command("damage Enemy" + std::to_string(mission) + "_" + std::to_string(k) + " 100");
  }
  std::unique_ptr<iron::Runtime> runtime;
  std::unique_ptr<Player> player;
};

TEST_F(PlayScreen, NoPlayControlShowsUnderTheBriefingTheStoryOrAResultScreen) {
  struct Case {
    const char* state;
    int mission;
    std::function<void(PlayScreen&)> reach;
  } cases[] = {
      {"under the briefing", 1, [](PlayScreen&) {}},
      {"under the story", 4,
       [](PlayScreen& t) {
         t.player->tap("Continue");
         t.kill(4, 2);
         t.player->run(3);
         ASSERT_TRUE(t.player->drawn("story_continue"));
       }},
      {"on the complete screen", 1,
       [](PlayScreen& t) {
         t.player->tap("Continue");
         t.kill(1, 3);
         t.player->run(5);
         ASSERT_TRUE(t.player->drawn("Next_Level"));
       }},
      {"on the failed screen", 1,
       [](PlayScreen& t) {
         t.player->tap("Continue");
         t.player->run(1);
         t.player->command("damage Hero1 1000");
         t.player->run(1);
         ASSERT_TRUE(t.player->drawn("Rate_now"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    start(c.mission);
    c.reach(*this);
    expect_no_play_control(c.state);
  }
}

TEST_F(PlayScreen, OnFootTheGroundControlsShowAndTheFlyButtonsFollowTheirImages) {
  start(1);
  player->tap("Continue");
  player->run(1);
  for (const char* name : {"joy1", "joy2", "Attack", "Jump", "Sprint"}) EXPECT_TRUE(player->drawn(name)) << name;
  for (const char* name : {"Fly", "FlyUp", "FlyDown"}) {
    EXPECT_FALSE(player->drawn(name)) << name << " on the ground";
    EXPECT_EQ(player->error_of(std::string("tap ") + name), std::string("cannot tap ") + name + ": not drawn");
  }
  player->tap("Jump");
  player->command("frames 6");
  EXPECT_TRUE(player->drawn("Fly")) << "in the air";
  EXPECT_FALSE(player->drawn("FlyUp"));
  for (const char* name : {"Attack", "Jump", "Sprint"}) EXPECT_FALSE(player->drawn(name)) << name << " in the air";
  player->tap("Fly");
  player->command("frames 2");
  EXPECT_TRUE(player->drawn("FlyUp")) << "flying";
  EXPECT_TRUE(player->drawn("FlyDown")) << "flying";
}

bool overlap(const iron::UiBox& a, const iron::UiBox& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool related(const iron::SceneObject& a, const iron::SceneObject& b) {
  for (const iron::SceneObject* p = &a; p; p = p->parent())
    if (p == &b) return true;
  for (const iron::SceneObject* p = &b; p; p = p->parent())
    if (p == &a) return true;
  return false;
}

bool covers_screen(const iron::SceneObject& o, const iron::UiScreen& screen) {
  const iron::UiBox b = iron::ui_box(o, screen);
  return b.x <= screen.area.x && b.y <= screen.area.y && b.x + b.w >= screen.area.x + screen.area.w &&
         b.y + b.h >= screen.area.y + screen.area.h;
}

/// Whether the object is part of a drawn panel (a veil over the whole screen is no panel).
bool in_a_panel(const iron::SceneObject& o, const std::set<const iron::SceneObject*>& drawn,
                const iron::UiScreen& screen) {
  for (const iron::SceneObject* p = o.parent(); p; p = p->parent())
    if (drawn.count(p) && !covers_screen(*p, screen)) return true;
  return false;
}

/// Every control and every line of words drawn on `screen`, against each other and against the
/// other parts drawn, taken whole (the map, not its dots and streets). A veil over the whole screen
/// and an object's own panel or contents don't count.
void expect_nothing_overlaps(const iron::Scene& scene, const iron::UiScreen& screen) {
  std::set<const iron::SceneObject*> drawn;
  for (const auto& o : scene.objects())
    if (iron::ui_shows(*o) && iron::ui_sight(scene, screen, *o).drawn) drawn.insert(o.get());
  std::vector<const iron::SceneObject*> judged, parts;
  for (const auto& o : scene.objects()) {
    if (!drawn.count(o.get())) continue;
    const bool read_or_touched = iron::takes_pointer(*o) || !iron::ui_words(*o).empty();
    if (read_or_touched) judged.push_back(o.get());
    else if (!in_a_panel(*o, drawn, screen) && !covers_screen(*o, screen)) parts.push_back(o.get());
  }
  for (std::size_t i = 0; i < judged.size(); ++i) {
    const iron::UiBox a = iron::ui_box(*judged[i], screen);
    std::vector<const iron::SceneObject*> others(judged.begin() + i + 1, judged.end());
    others.insert(others.end(), parts.begin(), parts.end());
    for (const iron::SceneObject* other : others) {
      if (related(*judged[i], *other)) continue;
      EXPECT_FALSE(overlap(a, iron::ui_box(*other, screen))) << judged[i]->name() << " overlaps " << other->name();
    }
  }
}

// A finger meant for one control must never land on another, and no words may run into others or
// hide under the map: in every form the hero plays in, with every control that comes and goes in
// play shown, and on the screens around play.
TEST_F(PlayScreen, NothingAPlayerReadsOrTouchesOverlapsAnotherPartOfTheScreen) {
  struct Case {
    const char* state;
    int hero;  // the selection index: 8 is the tank
    std::vector<const char*> steps;  // after Continue, or instead of it under the briefing
    std::vector<const char*> shows;  // what that state shows, proving it was reached
  } cases[] = {
      {"on foot", 0, {}, {"Attack", "MinMap", "Objective"}},
      {"in the air", 0, {"tap Jump", "frames 6"}, {"Fly", "MinMap", "Objective"}},
      {"in flight", 0, {"tap Jump", "frames 6", "tap Fly", "frames 2"}, {"FlyUp", "MinMap", "Objective"}},
      {"in car form", 0, {"tap transfor_car", "run 2"}, {"Gas", "MinMap", "Objective"}},
      {"in tank form", 8, {"tap transfor_car", "run 2"}, {"tank_shooting", "MinMap", "Objective"}},
      {"under the briefing", 0, {"run 3"}, {"Briefing", "Continue"}},
      {"paused", 0, {"tap pause"}, {"resume"}},
      {"on the failed screen", 0, {"damage Hero1 1000", "run 2"}, {"Title", "Score_label", "Rate_now"}},
      {"on the complete screen", 0,
       {"move Hero1 0 0 -54", "frames 2", "damage Enemy2_1 1000", "damage Enemy2_2 1000", "damage Enemy2_3 1000",
        "run 12"},  // the screen at 4.5 s, its title, coins and stars one by one after it
       {"Score_Gain", "Next_Level", "Result", "B3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    start(2);  // a key mission: its objective line is at its longest
    runtime->store().set_int("CurrentItemInPlay", c.hero);
    runtime->load_scene_now("MainScene");
    player->command("frames 1");
    if (std::string(c.state) != "under the briefing") {
      player->tap("Continue");
      player->run(1);
    }
    // As a hero who has both powers and stands beside a car has them.
    for (const char* name : {"Power1", "Power2", "pick_Car"}) runtime->scene().find_any(name)->set_active(true);
    for (const char* step : c.steps) player->command(step);
    for (const char* name : c.shows) ASSERT_TRUE(player->drawn(name)) << name;

    // The reference screen, a squarer tablet and a long phone.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {2400, 1080}}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
      expect_nothing_overlaps(runtime->scene(), iron::ui_screen(width, height));
    }
  }
}

TEST_F(PlayScreen, EveryWayOutOfAnAttemptLeavesNormalSpeed) {
  struct Case {
    const char* button;
    const char* screen;  // reached by the player first: pause, failed or complete
    const char* asks = nullptr;  // the button whose question this one answers
  } cases[] = {
      {"home", "pause"},          {"Restart", "pause"},       {"exit_yes", "pause", "exit"},
      {"Rate_now", "failed"},     {"Restart", "failed"},      {"home", "failed"},
      {"Next_Level", "complete"}, {"ResetScene", "complete"}, {"LevelComplete", "complete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on the " + c.screen + " screen");
    start(1);
    player->tap("Continue");
    player->run(1);
    if (std::string(c.screen) == "failed") {
      player->command("damage Hero1 1000");
      player->run(1);
    } else if (std::string(c.screen) == "complete") {
      kill(1, 3);
      player->run(5);
    }
    // A pause left over, as pausing and then failing or winning leaves it.
    if (std::string(c.screen) == "pause")
      player->tap("pause");
    else
      runtime->clock().set_time_scale(0.00001f);
    if (c.asks) player->tap(c.asks);
    player->tap(c.button);
    EXPECT_FLOAT_EQ(runtime->clock().time_scale(), 1.0f);
  }
}

TEST_F(PlayScreen, AStoredHeroOutsideTheRosterPlaysTheFirstHero) {
  runtime = testing_support::start_shipped_scene(1);
  runtime->store().set_int("CurrentItemInPlay", 12);  // a hand-edited or older store
  player = std::make_unique<Player>(*runtime);
  player->command("frames 1");
  int said = 0;
  for (auto& e : static_cast<iron::RecordingDevice&>(runtime->device()).entries())
    said += e.kind == iron::RecordingDevice::Entry::Kind::kLog && e.text == "CurrentItemInPlay 12 is no hero; the first hero plays";
  EXPECT_EQ(said, 1);
  player->tap("Continue");
  const std::string before = player->command("show Hero1");
  EXPECT_NE(before.find("active=1"), std::string::npos);
  player->drag("joy1", 0, -110, 1);
  EXPECT_NE(player->command("show Hero1"), before) << "the first hero walks";
}

TEST_F(PlayScreen, PassingTheKillTargetShowsTheFailedScreenSayingWhy) {
  start(1);
  player->tap("Continue");
  kill(1, 2);
  // The last enemy and one more in the same step, as a car thrown through a group counts them.
  game::attempt(*runtime).kill += 2;
  player->run(0.5);
  EXPECT_TRUE(player->drawn("failure_reason"));
  EXPECT_NE(player->command("show failure_reason").find("text=\"Too many enemies destroyed\""), std::string::npos);
  player->tap("Restart");
  player->run(0.1);
  EXPECT_EQ(player->command("scene"), "scene Loading\n");
}

TEST_F(PlayScreen, TheCoinTextStopsAtTheTopOfTheBalanceInsteadOfTurningNegative) {
  start(1);
  runtime->store().set_int("Score", INT32_MAX - 50);
  player->tap("Continue");
  kill(1, 1);
  player->run(0.1);
  EXPECT_NE(player->command("show Score").find("text=\"2147483647\""), std::string::npos);
}

TEST_F(PlayScreen, TheClockWaitsForContinueEvenAfterATimeout) {
  start(1);
  player->tap("Continue");
  game::attempt(*runtime).missiontime = 0.5f;
  player->run(1);
  ASSERT_TRUE(player->drawn("Rate_now")) << "timed out";
  ASSERT_TRUE(game::attempt(*runtime).time_run) << "a timeout leaves the clock running";
  runtime->load_scene_now("MainScene");
  player->run(3);
  EXPECT_FLOAT_EQ(game::attempt(*runtime).missiontime, 50.0f) << "no time lost under the briefing";
  player->tap("Continue");
  player->run(1);
  EXPECT_LT(game::attempt(*runtime).missiontime, 120.0f);
}

TEST_F(PlayScreen, TheResultScreensSayWhatTheyShow) {
  struct Case {
    const char* screen;
    bool win;  // else the hero falls
    std::vector<std::pair<const char*, const char*>> texts;  // object, words it shows
  } cases[] = {
      {"failed", false, {{"canvas_failed/Title", "MISSION FAILED"},
                         {"canvas_failed/Score_label", "Points this session, 100 per enemy"}}},
      {"complete", true, {{"canvas_MC/Score_label", "Points won this mission"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    start(1);
    player->tap("Continue");
    if (c.win)
      kill(1, 3);
    else
      player->command("damage Hero1 1000");
    player->run(5);
    for (const auto& [name, words] : c.texts) {
      const std::string path = std::string("Canvas/") + name;
      EXPECT_TRUE(player->drawn(path)) << path;
      EXPECT_NE(player->command("show " + path).find(std::string("text=\"") + words + "\""), std::string::npos);
    }
    // Not even dimmed under the screen's veil: the attempt is over.
    for (const char* name : {"timer", "Objective", "MinMap"})
      EXPECT_FALSE(iron::ui_shows(*runtime->scene().find_any(name))) << name << " still shows";
  }
}

TEST_F(PlayScreen, TheSettingsButtonOpensASmallSettingsPanel) {
  start(1);
  player->tap("Continue");
  player->run(0.5);
  ASSERT_FALSE(player->drawn("settings_close"));
  player->tap("setting_btn");
  for (const char* name : {"Vol", "sound_switch", "controls_help", "settings_close"})
    EXPECT_TRUE(player->drawn(name)) << name;
  player->tap("sound_switch");
  player->command("frames 1");
  EXPECT_EQ(runtime->listener_volume(), 0.0f);
  EXPECT_NE(player->command("show sound_switch").find("text=\"Sound: off\""), std::string::npos);
  player->tap("sound_switch");
  EXPECT_EQ(runtime->listener_volume(), 1.0f);
  player->tap("settings_close");
  EXPECT_FALSE(player->drawn("Vol"));
}

TEST_F(PlayScreen, TheSettingsPanelHoldsThePlayStillUntilItIsClosed) {
  start(1);
  player->tap("Continue");
  player->run(1);
  const float before = game::attempt(*runtime).missiontime;
  player->tap("setting_btn");
  player->run(5);
  EXPECT_NEAR(game::attempt(*runtime).missiontime, before, 0.01f) << "the mission clock ran under the panel";
  EXPECT_EQ(player->command("state").find("timescale=1 "), std::string::npos);
  player->tap("settings_close");
  EXPECT_FLOAT_EQ(runtime->clock().time_scale(), 1.0f);
  player->run(1);
  EXPECT_LT(game::attempt(*runtime).missiontime, before - 0.5f) << "the clock did not run on after closing";

  // A pause pressed over the panel closes it: the pause screen's resume is the way back to play.
  player->tap("setting_btn");
  player->tap("pause");
  EXPECT_FALSE(player->drawn("settings_close"));
  EXPECT_FLOAT_EQ(runtime->clock().time_scale(), game::vGameController::kPausedTimeScale);
  player->tap("resume");
  EXPECT_FLOAT_EQ(runtime->clock().time_scale(), 1.0f);
}

TEST(FullScreenAds, SuspendTheGameInTheWindowWhileTheirCountdownRunsOnTheWallClock) {
  auto store = std::make_unique<iron::MemorySettingsStore>();
  store->set_int("CurrentLevel", 1);
  iron::RuntimeConfig config;
  config.settings = {{"ads.show_seconds", "5"}};
  iron::Runtime runtime(config, std::move(store), std::make_unique<iron::RecordingDevice>());
  runtime.load_scene_now("MainScene");
  Player player(runtime);
  player.command("frames 1");
  player.tap("Continue");
  player.run(1);
  // As resume brings an interstitial up (the play scene alone has no ad manager to ask).
  kit::AdNetworks::of(runtime).put_up_full_screen("second.interstitial", {}, {});
  ASSERT_TRUE(player.drawn("ad_close"));
  EXPECT_EQ(player.error_of("tap pause"), "cannot tap pause: covered by ad_backdrop");
  const float clock = game::attempt(runtime).missiontime;
  const double game_time = runtime.clock().game_time();
  player.run(4);
  EXPECT_FLOAT_EQ(game::attempt(runtime).missiontime, clock) << "the mission clock waits under the ad";
  EXPECT_EQ(runtime.clock().game_time(), game_time);
  EXPECT_NE(player.command("show countdown").find("Closes in 1"), std::string::npos);
  player.run(2);
  EXPECT_FALSE(player.drawn("ad_close")) << "played out after 5 s";
  EXPECT_LT(game::attempt(runtime).missiontime, clock) << "and play goes on";
  EXPECT_GT(game::attempt(runtime).missiontime, clock - 1.5f);
}

}  // namespace
