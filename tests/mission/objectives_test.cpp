// The mission objectives: the exact kill target, the key missions, the mission-complete sequence,
// the cage and the record of a won mission.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "menus/LevelManager.h"
#include "mission/door_check.h"
#include "mission/mission_game.h"
#include "mission/missionComplete.h"
#include "shared/attempt.h"

using game::EnemyCharacter;
using game::vGameController;
using mission_test::MissionGame;
using mission_test::SceneSetup;

namespace {

// Two kinds of hiding are checked: whole objects are switched off, while the joysticks and the
// health bar have only their image component disabled. `shown` would therefore say nothing about
// the second group.
void expect_hud_hidden_for_the_result(MissionGame& game) {
  for (const char* o : {"HUD/VehicleCanvas", "HUD/PauseButton", "HUD/CarButton", "HUD/MinMap", "HUD/Profile",
                        "HUD/MobileControl", "HUD/timer", "HUD/Scorer", "HUD/Settings"})
    EXPECT_FALSE(game.shown(o)) << o;
  for (const char* image : {"Joy1", "Joy2", "HUD/HealthBar", "HUD/HealthBarBack"})
    EXPECT_FALSE(game.image_on(image)) << image;
}

TEST(MissionObjectives, TheKillThatMeetsTheTargetWinsInItsFrameAndTheScreenFollows) {
  MissionGame game;  // mission 1: two kills
  game.store().set_int("CurrentLevel", 1);  // as level select leaves it: the record has no default of 1
  // A starting balance other than 0 keeps two numbers apart: each kill pays 100, so the balance
  // goes 40, 140, 240, while the attempt's own points end at 200.
  game.store().set_int("Score", 40);
  game.start_playing();

  game.kill({"E1"});
  EXPECT_EQ(game::attempt(game.runtime()).kill, 1);
  EXPECT_FALSE(game::attempt(game.runtime()).Mission);
  EXPECT_EQ(game.text("HUD/Scorer/Score"), "140") << "the coin text follows the balance as the kill pays";
  EXPECT_TRUE(game.shown("Cage"));

  game.kill({"E2"});
  EXPECT_TRUE(game::attempt(game.runtime()).Mission);
  // The win clears the tally in the frame that reaches the target, so code that needs the final
  // count has to read it before that reset, as the cage does.
  EXPECT_EQ(game::attempt(game.runtime()).kill, 0);
  EXPECT_EQ(game::attempt(game.runtime()).enemyscore, 200) << "the win leaves the points of the kills";
  EXPECT_EQ(game.text("HUD/Scorer/Score"), "240");
  EXPECT_EQ(game.text("Complete/Score_Gain"), "200");
  EXPECT_EQ(game.store().get_int("Level1", 0), 1);
  EXPECT_FALSE(game.shown("Cage")) << "the cage saw the tally at the target before the reset";
  EXPECT_EQ(game.get<iron::Animator>("Prisoner").current(), "Victory11");
  expect_hud_hidden_for_the_result(game);

  // 1.5 s: the victory effects stop the timer.
  game.frames(89);
  // Frames last 1/60 s, so 90 of them after the winning frame make 1.5 s. Each stage is tested
  // after 89 frames, when nothing may have happened yet, and again after the 90th.
  EXPECT_EQ(game.plays("WinSound"), 0);
  EXPECT_NE(game.get<iron::Animator>("Hero0").current(), "Victory11");
  EXPECT_TRUE(game::attempt(game.runtime()).time_run);
  game.frames(1);
  EXPECT_EQ(game.plays("WinSound"), 1);
  EXPECT_EQ(game.get<iron::Animator>("Hero0").current(), "Victory11");
  EXPECT_FALSE(game::attempt(game.runtime()).time_run);
  // Kept to show that the timer really stands still: after 300 more frames, five seconds, the
  // mission time must be the same.
  const float stopped_at = game::attempt(game.runtime()).missiontime;

  // 3 s: the particles; 4.5 s: the mission-complete screen, not a frame earlier.
  game.frames(89);
  EXPECT_FALSE(game.shown("Particles"));
  game.frames(1);
  EXPECT_TRUE(game.shown("Particles"));
  game.frames(89);
  EXPECT_FALSE(game.shown("Complete"));
  game.frames(1);
  EXPECT_TRUE(game.shown("Complete"));

  game.frames(300);
  EXPECT_EQ(game.plays("WinSound"), 1) << "the reset tally keeps the check from winning again";
  EXPECT_FLOAT_EQ(game::attempt(game.runtime()).missiontime, stopped_at);
}

// The tally is compared for equality with the target of 2, once per frame. Two deaths in one step
// can jump from 1 to 3 without any frame seeing 2, and that attempt is lost, not won.
TEST(MissionObjectives, OnlyAnExactTallyWins) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> kills;  // one physics frame per entry
    bool won;
  };
  const Case cases[] = {
      {"one at a time", {{"E1"}, {"E2"}}, true},
      {"both in one step", {{"E1", "E2"}}, true},
      {"from one below to one above in one step", {{"E1"}, {"E2", "E3"}}, false},
      {"past the target", {{"E1", "E2", "E3"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MissionGame game;  // mission 1: two kills
    game.store().set_int("CurrentLevel", 1);
    game.start_playing();
    for (auto& step : c.kills) {
      // Asked before each step, so a win that came too early, at a tally of 1, is caught even when
      // the case ends in a win.
      EXPECT_FALSE(game::attempt(game.runtime()).Mission);
      // All enemies of a step run out of health before the single frame runs, so their deaths
      // reach the tally together.
      game.kill(step);
    }
    game.frames(60);
    EXPECT_EQ(game::attempt(game.runtime()).Mission, c.won);
    // The store starts without a Level1 entry and only a win writes one, so its mere presence
    // tells whether the mission was recorded.
    EXPECT_EQ(game.store().has("Level1"), c.won);
    EXPECT_EQ(game.controller().failed, !c.won) << "past the target the attempt fails";
    EXPECT_EQ(game::attempt(game.runtime()).kill, 0) << "the win, or the failure, resets the tally";
    EXPECT_EQ(game.shown("Cage"), !c.won);
  }
}

// All three missions need one kill, so the key flag is the only difference in what they ask for.
// Missions 1 and 3 win with the kill; mission 2 must wait for the key.
TEST(MissionObjectives, ALevelThatNeedsItsKeyIsWonOnlyOnceTheKeyIsTaken) {
  // Which missions need a key is level data: here mission 2 of three.
  const std::vector<mission_test::Level> levels{{1, 60.0f}, {1, 60.0f, true}, {1, 60.0f}};
  for (int mission = 1; mission <= 3; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    MissionGame game(SceneSetup{.levels = levels});
    game.store().set_int("CurrentLevel", mission);
    game.start_playing();

    game.kill({"E1"});
    // Missions count from 1 and the vector from 0: mission 2 reads `levels[1]`, the entry with the
    // key.
    const bool needs_key = levels[mission - 1].needs_key;
    EXPECT_EQ(game::attempt(game.runtime()).Mission, !needs_key);
    EXPECT_FALSE(game.shown("Cage")) << "the cage only counts kills";
    if (!needs_key) continue;

    // For half a second the tally sits on its target of 1 without a key. It must be neither won
    // nor reset, or the key could no longer complete the mission.
    game.frames(30);
    EXPECT_FALSE(game::attempt(game.runtime()).Mission) << "the tally alone never wins";
    game::attempt(game.runtime()).key = true;
    game.frames(1);
    EXPECT_TRUE(game::attempt(game.runtime()).Mission) << "the key wins while the tally stays at the target";
    EXPECT_EQ(game.store().get_int("Level" + std::to_string(mission), 0), 1);
  }
}

// Each case ends with the key taken, so only the tally decides. With a target of 1, a second kill
// leaves 2, and neither a late key nor one held from the start can win.
TEST(MissionObjectives, KeyOnlyCountsWithTheTallyExactlyAtTheTarget) {
  struct Case {
    const char* name;
    bool key_first;
    std::vector<std::vector<std::string>> kills;  // one physics frame per entry
    bool won;
  };
  const Case cases[] = {
      {"key, then the kill", true, {{"E1"}}, true},
      {"kill past the target, then the key", false, {{"E1"}, {"E2"}}, false},
      {"key, then kills past the target in one step", true, {{"E1", "E2"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MissionGame game(SceneSetup{.levels = {{1, 60.0f, true}}});
    game.store().set_int("CurrentLevel", 1);
    game.start_playing();
    // False in the kill-first case, which keeps the first kill from winning at once; the key is
    // then set after the kills whichever order is tested.
    game::attempt(game.runtime()).key = c.key_first;
    for (auto& step : c.kills) game.kill(step);
    game::attempt(game.runtime()).key = true;
    game.frames(30);
    EXPECT_EQ(game::attempt(game.runtime()).Mission, c.won);
  }
}

TEST(MissionObjectives, CageOpensOnceAndStaysOpen) {
  MissionGame game;
  game.start_playing();
  // Both kills land in one step and meet mission 1's target of two, the mission that an empty
  // store starts.
  game.kill({"E1", "E2"});
  auto& door = game.get<game::door_check>("Door");
  ASSERT_TRUE(door.ok);
  game.frames(30);
  EXPECT_TRUE(door.ok) << "the reset tally doesn't close it";
  EXPECT_FALSE(game.shown("Cage"));

  // Even a tally back at the target finds it open and leaves the scene alone.
  game.object("Cage").set_active(true);
  // Undoes what the opening did, the shown state above and the pose here, so a second opening
  // would show itself by hiding the cage or playing "Victory11" again.
  game.get<iron::Animator>("Prisoner").play("idle");
  game::attempt(game.runtime()).kill = 2;
  game.frames(1);
  EXPECT_TRUE(game.shown("Cage"));
  EXPECT_EQ(game.get<iron::Animator>("Prisoner").current(), "idle");
}

// Takes the number from CurrentLevel and sets that level's entry to 1. With 3 stored, Level3 goes
// from 0 to 1, and with nothing stored the entry is Level0. CurrentLevel itself is neither
// advanced nor created.
TEST(LevelCompleted, MarksTheStoredCurrentLevelOnly) {
  using Entries = std::map<std::string, std::int32_t>;
  struct Case {
    const char* name;
    Entries before;
    Entries after;
  };
  const Case cases[] = {
      {"no current level: its default 0", {}, {{"Level0", 1}}},
      {"the last mission", {{"CurrentLevel", 20}}, {{"CurrentLevel", 20}, {"Level20", 1}}},
      {"a replay", {{"CurrentLevel", 5}, {"Level4", 1}, {"Level5", 1}, {"Level6", 0}},
       {{"CurrentLevel", 5}, {"Level4", 1}, {"Level5", 1}, {"Level6", 0}}},
      {"a first win", {{"CurrentLevel", 3}, {"Level3", 0}, {"Score", 900}},
       {{"CurrentLevel", 3}, {"Level3", 1}, {"Score", 900}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestGame game(
        {{"LevelManager", R"({"objects": [{"name": "Levels", "components": [{"type": "LevelManager"}]}]})"}});
    for (auto& [k, v] : c.before) game.store().set_int(k, v);
    game::LevelManager::LevelCompleted(game.runtime());
    // Compares the whole store rather than one entry, so a stray write, such as unlocking Level6
    // after a replay of level 5, fails the test too.
    EXPECT_EQ(game.store().entries(), c.after);
  }
}

// Goes through the button's onClick binding, so the operation's name in the scene data is tested
// along with its effect. The win is stored during the press itself, while the scene changes only
// with the next frame.
TEST(MissionCompleteButton, RecordsTheWinAndReturnsToTheFirstSceneNextFrame) {
  testing_support::TestGame game(
      {{"MainMenu", R"({"objects": []})"},
       {"Won", R"({"objects": [{"name": "Button", "components": [{"type": "missionComplete"},
          {"type": "Button", "onClick": [{"target": "Button", "call": "LevelComplete"}]}]}]})"}});
  // MainMenu comes first in the list because the button must lead back to the first scene; the
  // scene holding the button therefore has to be loaded explicitly.
  game.runtime().load_scene_now("Won");
  game.store().set_int("CurrentLevel", 4);
  game.frames(1);

  ASSERT_TRUE(game.get<iron::Button>("Button").press());
  EXPECT_EQ(game.store().get_int("Level4", 0), 1);
  EXPECT_EQ(game.runtime().active_scene_name(), "Won");
  game.frames(1);
  EXPECT_EQ(game.runtime().active_scene_name(), "MainMenu");
}

}  // namespace
