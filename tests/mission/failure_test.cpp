// Failing an attempt: the mission timer running out and the hero dying.
#include <gtest/gtest.h>

#include "mission/mission_game.h"
#include "shared/attempt.h"

using game::EnemyCharacter;
using game::level_setting;
using game::vGameController;
using mission_test::MissionGame;
using mission_test::SceneSetup;

namespace {

// Mission 1 with half a second on the clock, so a timeout comes after about 30 frames.
SceneSetup short_mission() { return SceneSetup{.levels = {{2, 0.5f}}}; }

// Checks shared by each way of failing. Call it one frame after the failure, since the screen is
// not yet built in the frame where `failed` is set.
void expect_failed_screen(MissionGame& game) {
  EXPECT_TRUE(game.shown("Failed"));
  for (const char* o : {"HUD/MinMap", "HUD/Profile", "HUD/VehicleCanvas", "HUD/timer", "HUD/Scorer", "HUD/Settings"})
    EXPECT_FALSE(game.shown(o)) << o;
  EXPECT_FALSE(game.image_on("HUD/HealthBar"));
  EXPECT_FALSE(game.image_on("HUD/HealthBarBack"));
  // The camera's components are switched off one by one, so the test looks at them and not at the
  // object.
  for (auto& c : game.object("VehicleCamera").components())
    EXPECT_FALSE(c->enabled()) << c->kind().name << " of the vehicle camera";
  // The attempt's own tally is cleared, while the lifetime count remains and is the number shown
  // on the screen.
  EXPECT_EQ(game::attempt(game.runtime()).kill, 0);
  EXPECT_EQ(game.text("Failed/Score_failed"), std::to_string(game::attempt(game.runtime()).enemy_kill));
  EXPECT_NEAR(glm::distance(game.object("Hero0").position(), iron::Vec3(-600, 0, -700)), 0.0f, 1e-3f);
}

// Runs frames until the controller's timeout; returns how many it took.
int run_to_timeout(MissionGame& game) {
  // Start play first, or the clock stands still. The limit of 600 frames ends the loop if no
  // timeout comes, and the caller then sees 600.
  int frames = 0;
  while (!game.controller().failed && frames < 600) {
    game.frames(1);
    ++frames;
  }
  return frames;
}

TEST(MissionFailure, TimeoutFailsOnceWithTheFailedScreenFromTheNextFrame) {
  MissionGame game(short_mission());
  game::attempt(game.runtime()).enemy_kill = 1200;  // kills of earlier attempts stay in the lifetime count
  game.start_playing();
  game.kill({"E1"});
  ASSERT_EQ(game::attempt(game.runtime()).kill, 1);

  const int frames = run_to_timeout(game);
  // Half a second is about 30 frames, and the kill above has already used some of the time. The
  // margin of 2 absorbs rounding.
  EXPECT_NEAR(frames, 29, 2);
  EXPECT_LE(game::attempt(game.runtime()).missiontime, 0.0f);
  // The clock may have stepped below 0 by now, but the text stops at zero.
  EXPECT_EQ(game.text("HUD/timer/Timer"), "00:00");
  EXPECT_EQ(game.plays("FailSound"), 1);
  EXPECT_FALSE(game.shown("Failed")) << "not in the frame of the timeout";
  // The tally survives the frame of the timeout and is cleared together with the change of screen.
  EXPECT_EQ(game::attempt(game.runtime()).kill, 1);

  game.frames(1);
  expect_failed_screen(game);
  // The 1200 from before plus 100 for the one kill of this attempt.
  EXPECT_EQ(game.text("Failed/Score_failed"), "1300");
  EXPECT_EQ(game.text("Failed/failure_reason"), "Time is up");

  // The clock runs on below 0 but starts no second failure, and the health bar is left alone.
  const float fill = game.get<iron::Image>("HUD/HealthBar").fill();
  // A lower health would shrink the bar if it were still being refreshed.
  game.hero().health = 30;
  game.frames(120);
  EXPECT_EQ(game.plays("FailSound"), 1);
  EXPECT_TRUE(game::attempt(game.runtime()).time_run);
  EXPECT_FLOAT_EQ(game.get<iron::Image>("HUD/HealthBar").fill(), fill);
}

TEST(MissionFailure, DeathFailsAMomentLaterAndBlocksTheTimeout) {
  MissionGame game(short_mission());
  game.start_playing();
  // Leaves most of the half second on the clock, so the failure below can only come from the
  // death.
  game.frames(5);

  game.hero().damage(150);
  // The damage call itself fails the attempt. No frame has to run in between.
  EXPECT_TRUE(game.controller().failed);
  EXPECT_EQ(game.plays("FailSound"), 1);
  EXPECT_FALSE(game.shown("Failed"));
  game.frames(1);
  expect_failed_screen(game);
  EXPECT_EQ(game.text("Failed/failure_reason"), "Your hero was destroyed");

  // Two seconds, well past the end of the clock, which would have set off a timeout in a live
  // attempt.
  game.frames(120);
  EXPECT_LT(game::attempt(game.runtime()).missiontime, 0.0f);
  EXPECT_EQ(game.plays("FailSound"), 1) << "a failed attempt has no timeout";
}

TEST(MissionFailure, PassingTheKillTargetFailsAtOnceAsATimeoutDoes) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> kills;  // one physics frame per entry
  };
  // Both cases step over the target of two, from 0 to 3 and from 1 to 3, so the tally is never
  // exactly 2 at the end of a step and no win comes first.
  for (const Case& c : {Case{"two kills in one step past a target of two", {{"E1", "E2", "E3"}}},
                        Case{"one kill after another, the last one too many", {{"E1"}, {"E2", "E3"}}}}) {
    SCOPED_TRACE(c.name);
    MissionGame game;  // mission 1: two kills win it
    game.start_playing();
    for (auto& step : c.kills) game.kill(step);
    EXPECT_TRUE(game.controller().failed);
    EXPECT_FALSE(game::attempt(game.runtime()).Mission);
    EXPECT_EQ(game.plays("FailSound"), 1);
    game.frames(1);
    expect_failed_screen(game);
    EXPECT_EQ(game.text("Failed/failure_reason"), "Too many enemies destroyed");
    game.frames(120);
    EXPECT_EQ(game.plays("FailSound"), 1) << "it fails once";
    // No completion flag may be written, although the target was reached and passed.
    EXPECT_FALSE(game.store().has("Level1"));
  }
}

TEST(MissionFailure, DeathAfterATimeoutFailsAgain) {
  MissionGame game(short_mission());
  game.start_playing();
  run_to_timeout(game);
  game.frames(1);
  ASSERT_EQ(game.plays("FailSound"), 1);

  // The reverse of the rule above: a death blocks a later timeout, but a timeout does not block a
  // later death, so the sound plays a second time.
  game.hero().damage(150);
  EXPECT_EQ(game.plays("FailSound"), 2);
  game.frames(1);
  expect_failed_screen(game);
}

}  // namespace
