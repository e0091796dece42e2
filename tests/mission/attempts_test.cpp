// What one attempt leaves to the next, the re-attachment after a scene load, and a scene that
// leaves the controller's references empty.
#include <gtest/gtest.h>

#include <map>

#include "mission/mission_game.h"
#include "shared/attempt.h"

using game::level_setting;
using game::vGameController;
using mission_test::MissionGame;
using mission_test::SceneSetup;

namespace {

TEST(MissionAttempts, TheNextAttemptsClockWaitsForContinueAfterATimeoutOrAWin) {
  struct Case {
    const char* name;
    bool win;  // else the clock runs out
  };
  for (const Case& c : {Case{"after a timeout", false}, Case{"after a win", true}}) {
    SCOPED_TRACE(c.name);
    MissionGame game(SceneSetup{.levels = {{1, 0.5f}}});
    game.start_playing();
    if (c.win) {
      game.kill({"E1"});
      game.seconds(2);
      ASSERT_TRUE(game::attempt(game.runtime()).Mission);
    } else {
      game.seconds(1);
      ASSERT_TRUE(game.controller().failed);
    }

    game.controller().ResetScene();
    game.frames(1);
    ASSERT_TRUE(game.shown("HUD/Instructions"));
    EXPECT_FALSE(game.controller().failed);
    EXPECT_FALSE(game::attempt(game.runtime()).Mission);
    game.frames(10);
    EXPECT_FLOAT_EQ(game::attempt(game.runtime()).missiontime, 0.5f) << "nothing counted behind the panel";

    game.controller().Continue();
    game.frames(10);
    EXPECT_LT(game::attempt(game.runtime()).missiontime, 0.5f);
  }
}

TEST(MissionAttempts, SceneLoadReattachesOnlyWhenTheHeroInPlayIsGoneOrDead) {
  struct Case {
    const char* name;
    bool keep_hero;
    float hero_health;
    bool reloaded;
    const char* attached_to;  // the first hero controller of the scene after the load
  };
  for (const Case& c : {Case{"hero kept and alive", true, 100.0f, false, "Hero0"},
                        Case{"hero kept but dead", true, 0.0f, true, "Hero0"},
                        Case{"hero left behind", false, 100.0f, true, "NewHero"}}) {
    SCOPED_TRACE(c.name);
    MissionGame game(SceneSetup{.reload_calls_continue = true});
    game.frames(1);
    vGameController& controller = game.controller();
    game.scene().keep_across_loads(game.object("GameController"));
    if (c.keep_hero) game.scene().keep_across_loads(game.object("Hero0"));
    // Health set directly: a death notification would start a failure of its own.
    game.hero().health = c.hero_health;

    game.runtime().load_scene("Arena");
    game.frames(1);
    ASSERT_EQ(game.runtime().active_scene_name(), "Arena");
    EXPECT_EQ(game::attempt(game.runtime()).time_run, c.reloaded) << "OnReloadGame raised";
    kit::HeroController& attached = game.get<kit::HeroController>(c.attached_to);
    EXPECT_EQ(controller.currentController.get(), &attached);
    EXPECT_EQ(controller.currentPlayer.get(), &attached.object());
    attached.damage(500);
    EXPECT_TRUE(controller.failed) << "the hero in play is watched";
  }
}

TEST(MissionAttempts, ControllerWithEveryReferenceEmptyStillRunsItsStates) {
  testing_support::TestGame game(
      {{"MainScene", R"({"objects": [{"name": "GameController", "components": [{"type": "vGameController"}]}]})"},
       {"MainMenu", R"({"objects": []})"}});
  game.frames(1);
  auto& controller = game.get<vGameController>("GameController");
  // No level published a target, so the zero tally meets it: mission 1 is won at once, and the
  // clock at 0 fails the attempt too.
  EXPECT_TRUE(game::attempt(game.runtime()).Mission);
  EXPECT_TRUE(controller.failed);
  // The record reads "CurrentLevel" with its own default of 0.
  EXPECT_EQ(game.store().entries(), (std::map<std::string, std::int32_t>{{"Level0", 1}}));

  controller.Continue();
  controller.pause();
  game.seconds(1);
  controller.resume();
  game.seconds(5);
  EXPECT_FALSE(game::attempt(game.runtime()).time_run) << "the complete sequence reached its victory step";
  controller.OnCharacterDead(controller.object());
  controller.Spawn(controller.spawnPoint);
  controller.OnLevelFinishedLoading("MainScene");
  game.seconds(1);
  controller.Rate_now();
  for (auto& e : game.device().entries())
    EXPECT_NE(e.kind, iron::RecordingDevice::Entry::Kind::kUrl) << "without a store page setting nothing opens";
  controller.home();
  game.frames(1);
  EXPECT_EQ(game.runtime().active_scene_name(), "MainMenu");
}

}  // namespace
