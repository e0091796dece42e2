// Playing an attempt: the instruction panel, the timer, pause and resume, and the HUD readings.
#include <gtest/gtest.h>

#include "mission/mission_game.h"
#include "shared/attempt.h"

using game::level_setting;
using game::vGameController;
using mission_test::MissionGame;

namespace {

TEST(MissionPlay, ContinueStartsTheMusicTheControlsAndTheCountdown) {
  MissionGame game;
  // Half a second behind the panel must leave all of mission 1's 60 seconds.
  game.frames(30);
  EXPECT_FLOAT_EQ(game::attempt(game.runtime()).missiontime, 60.0f) << "no countdown behind the instruction panel";

  game.controller().Continue();
  EXPECT_TRUE(game.get<iron::SoundSource>("Music").playing());
  EXPECT_FALSE(game.shown("HUD/Instructions"));
  EXPECT_TRUE(game.shown("HUD/MobileControl"));
  EXPECT_TRUE(game::attempt(game.runtime()).time_run);
  EXPECT_TRUE(game.image_on("Joy1"));
  EXPECT_TRUE(game.image_on("Joy2"));
  EXPECT_TRUE(game.shown("HUD/PauseButton"));
  EXPECT_TRUE(game.shown("HUD/CarButton"));

  // The text shows the time as it stood before the frame's count-down.
  game.frames(1);
  EXPECT_EQ(game.text("HUD/timer/Timer"), "01:00");
  EXPECT_NEAR(game::attempt(game.runtime()).missiontime, 60.0f - 1.0f / 60, 1e-4f);
  // After 60 frames the timer holds 59 s, but the text was made before the last count-down, from
  // about 59.02 s. It drops the fraction, hence "00:59".
  game.frames(59);
  EXPECT_EQ(game.text("HUD/timer/Timer"), "00:59");
  EXPECT_NEAR(game::attempt(game.runtime()).missiontime, 59.0f, 1e-3f);
}

TEST(MissionPlay, PauseAllButFreezesTheTimerAndResumeBringsTheHudBack) {
  MissionGame game;
  game.start_playing();
  game.frames(60);
  const float before = game::attempt(game.runtime()).missiontime;

  game.controller().pause();
  EXPECT_FLOAT_EQ(game.time_scale(), vGameController::kPausedTimeScale);
  EXPECT_GT(game.time_scale(), 0.0f);
  EXPECT_TRUE(game.shown("Paused"));
  for (const char* o : {"HUD/HeroButton", "HUD/GasButton", "HUD/BrakeButton", "HUD/MinMap", "HUD/Profile"})
    EXPECT_FALSE(game.shown(o)) << o;
  EXPECT_FALSE(game.image_on("HUD/HealthBar"));
  EXPECT_FALSE(game.image_on("HUD/HealthBarBack"));

  game.frames(600);  // ten seconds of real time
  EXPECT_TRUE(game::attempt(game.runtime()).time_run) << "pausing doesn't stop the timer";
  EXPECT_LT(before - game::attempt(game.runtime()).missiontime, 1e-3f);

  game.controller().resume();
  EXPECT_FLOAT_EQ(game.time_scale(), 1.0f);
  EXPECT_FALSE(game.shown("Paused"));
  for (const char* o : {"HUD/HeroButton", "HUD/GasButton", "HUD/BrakeButton", "HUD/MinMap", "HUD/Profile"})
    EXPECT_TRUE(game.shown(o)) << o;
  EXPECT_TRUE(game.image_on("HUD/HealthBar"));
  EXPECT_TRUE(game.image_on("HUD/HealthBarBack"));
  EXPECT_FALSE(game.shown("HUD/LoadingText"));
  EXPECT_FALSE(game.shown("HUD/LoadingCircle"));
  // At normal speed again, 60 frames take one second. Measuring from the value before the pause
  // shows that the pause cost nothing and that resuming didn't restart the timer.
  game.frames(60);
  EXPECT_NEAR(before - game::attempt(game.runtime()).missiontime, 1.0f, 1e-3f);
}

// The fill is health divided by 100 and capped at 1, whatever the hero started with: 200 and 100
// both show a full bar, and the first visible loss is 99, at 0.99.
TEST(MissionPlay, HealthBarShowsHealthOverAFixedHundred) {
  struct Case {
    float health;
    float fill;
  };
  MissionGame game;
  game.start_playing();
  for (const Case& c : {Case{200, 1.0f}, Case{100, 1.0f}, Case{99, 0.99f}, Case{50, 0.5f}, Case{0.5f, 0.005f}}) {
    game.hero().health = c.health;
    // The bar is refreshed by the frame, not by the change of health, so one has to run before the
    // fill is read.
    game.frames(1);
    EXPECT_FLOAT_EQ(game.get<iron::Image>("HUD/HealthBar").fill(), c.fill) << c.health << " health";
  }
}

// The slider is read anew in each frame: moving it from 0.4 to 0.9 needs no event or call, and the
// music has the new volume one frame later.
TEST(MissionPlay, MusicVolumeFollowsTheSliderEveryFrame) {
  MissionGame game;
  game.start_playing();
  game.frames(1);
  EXPECT_FLOAT_EQ(game.get<iron::SoundSource>("Music").volume(), 0.4f);
  game.get<iron::Slider>("HUD/Volume").set_value(0.9f);
  game.frames(1);
  EXPECT_FLOAT_EQ(game.get<iron::SoundSource>("Music").volume(), 0.9f);
}

}  // namespace
