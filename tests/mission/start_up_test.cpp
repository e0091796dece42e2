// The controller's start-up and the level object it activates.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "mission/mission_game.h"
#include "shared/attempt.h"

using game::level_setting;
using game::vGameController;
using mission_test::MissionGame;
using mission_test::SceneSetup;

namespace {

TEST(MissionStartUp, EmptyStoreStartsMissionOneWithHeroZeroAndTheInstructions) {
  MissionGame game;
  // One frame is the whole start-up: it picks the hero and the level, resets the attempt, fills
  // the texts and puts up the instructions.
  game.frames(1);

  // Heroes and levels are inactive in the scene data, so being shown means that start-up chose
  // them.
  EXPECT_TRUE(game.shown("Hero0"));
  EXPECT_FALSE(game.shown("Hero1"));
  EXPECT_TRUE(game.shown("Level1"));
  EXPECT_FALSE(game.shown("Level2"));
  EXPECT_EQ(game.text("HUD/Scorer/Score"), "0");
  EXPECT_EQ(game::attempt(game.runtime()).enemies_count, 2);
  // Published before the controller's first after-frame pass, so the first timer text is right.
  EXPECT_EQ(game.text("HUD/timer/Timer"), "01:00");

  EXPECT_TRUE(game.shown("HUD/Instructions"));
  EXPECT_FALSE(game.shown("HUD/MobileControl"));
  EXPECT_FALSE(game.shown("HUD/PauseButton"));
  EXPECT_FALSE(game.shown("HUD/CarButton"));
  EXPECT_FALSE(game.image_on("Joy1"));
  EXPECT_FALSE(game.image_on("Joy2"));
  EXPECT_FALSE(game.get<iron::SoundSource>("Music").playing()) << "the music waits for Continue";

  // The controller keeps several references to its hero: two to the object, one to its animator
  // and one to its HeroController. They must all lead to the same hero, or the victory pose and
  // the health bar could belong to different ones.
  vGameController& c = game.controller();
  EXPECT_EQ(c.player22.get(), &game.object("Hero0"));
  EXPECT_EQ(c.anim.get(), game.object("Hero0").get<iron::Animator>());
  EXPECT_EQ(c.currentPlayer.get(), &game.object("Hero0"));
  EXPECT_EQ(c.currentController.get(), &game.hero("Hero0"));
}

// The stored numbers count differently: CurrentItemInPlay starts at 0, so 1 picks Hero1, while
// CurrentLevel starts at 1, so 3 picks Level3 with its three enemies and 90 seconds, shown as
// "01:30". They are stored before the first frame because start-up reads them there.
TEST(MissionStartUp, StoredChoicesPickTheHeroTheLevelAndTheCoinText) {
  MissionGame game;
  game.store().set_int("CurrentItemInPlay", 1);
  game.store().set_int("CurrentLevel", 3);
  game.store().set_int("Score", 2500);
  game.frames(1);

  EXPECT_FALSE(game.shown("Hero0"));
  EXPECT_TRUE(game.shown("Hero1"));
  EXPECT_FALSE(game.shown("Level1"));
  EXPECT_TRUE(game.shown("Level3"));
  EXPECT_EQ(game.text("HUD/Scorer/Score"), "2500");
  EXPECT_EQ(game::attempt(game.runtime()).enemies_count, 3);
  EXPECT_EQ(game.text("HUD/timer/Timer"), "01:30");
  EXPECT_EQ(game.controller().player22.get(), &game.object("Hero1"));
}

// Level n has its start point at (n, 0, 2n), turned by 10n degrees, so level 2 must put the hero
// at (2, 0, 4) with a turn of 20 degrees.
TEST(MissionStartUp, LevelPlacesTheHeroAtItsStartPoint) {
  MissionGame game;
  game.store().set_int("CurrentLevel", 2);
  game.frames(1);

  const iron::SceneObject& hero = game.object("Hero0");
  const iron::SceneObject& start = game.object("Level2/Start");
  EXPECT_EQ(game.get<level_setting>("Level2").Player.get(), &hero);
  EXPECT_NEAR(glm::distance(hero.position(), iron::Vec3(2, 0, 4)), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared; 1 means equal facing.
  EXPECT_NEAR(std::abs(glm::dot(hero.rotation(), start.rotation())), 1.0f, 1e-5f);
}

TEST(MissionStartUp, LevelFindsTheHeroAgainOnceItHasGone) {
  MissionGame game;
  game.frames(1);
  level_setting& level = game.get<level_setting>("Level1");
  ASSERT_EQ(level.Player.get(), &game.object("Hero0"));

  // With Hero0 destroyed and Hero1 still inactive there is no hero to find, so the level's
  // reference stays empty. Activating Hero1 is enough for the level to pick it up in the next
  // frame.
  game.scene().destroy(game.object("Hero0"));
  game.frames(1);
  EXPECT_FALSE(level.Player);
  game.object("Hero1").set_active(true);
  game.frames(1);
  EXPECT_EQ(level.Player.get(), &game.object("Hero1"));
}

TEST(MissionStartUp, ALevelWhoseKillTargetIsUnsetOrBelowOneIsASceneError) {
  // A target of 0 would be met by the empty tally on the first frame.
  for (const std::optional<int> enemies : {std::optional<int>{0}, std::optional<int>{-3}, std::optional<int>{}}) {
    SCOPED_TRACE(enemies ? std::to_string(*enemies) : "unset");
    // Starts from a scene that loads and spoils only Level2. An empty store would play Level1, so
    // the error must come from loading the scene and not from starting the faulty level.
    nlohmann::json scene = nlohmann::json::parse(mission_test::main_scene(SceneSetup{}));
    for (auto& o : scene["objects"]) {
      if (o["name"] != "Level2") continue;
      nlohmann::json& level = o["components"][0];
      if (enemies)
        level["enemies"] = *enemies;
      else
        level.erase("enemies");
    }
    try {
      testing_support::TestGame game({{"MainScene", scene.dump()}});
      // Reached only when the constructor didn't throw. The message checked below must name the
      // object and the field, so that whoever edits the scene can find the mistake.
      ADD_FAILURE() << "the scene loaded";
    } catch (const iron::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("object 'Level2': level_setting: field 'enemies': must be at least 1"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(MissionStartUp, ResetsTheAttemptAndStopsTheClockButKeepsTheLifetimeKills) {
  // Both states are tried, since a timer left running by the last attempt would otherwise count
  // down behind the instruction panel.
  for (bool timer_was_running : {false, true}) {
    MissionGame game;
    // Written before the first frame, these values play the leftovers of an earlier attempt.
    // Start-up must clear all of them except `enemy_kill`, which spans attempts.
    game::attempt(game.runtime()).kill = 5;
    game::attempt(game.runtime()).enemyscore = 500;
    game::attempt(game.runtime()).enemy_kill = 700;
    game::attempt(game.runtime()).Mission = true;
    game::attempt(game.runtime()).key = true;
    game::attempt(game.runtime()).time_run = timer_was_running;
    game.frames(1);

    EXPECT_EQ(game::attempt(game.runtime()).kill, 0);
    EXPECT_EQ(game::attempt(game.runtime()).enemyscore, 0);
    EXPECT_EQ(game::attempt(game.runtime()).enemy_kill, 700);
    EXPECT_FALSE(game::attempt(game.runtime()).Mission);
    EXPECT_FALSE(game::attempt(game.runtime()).key);
    EXPECT_FALSE(game.controller().failed);
    EXPECT_FALSE(game::attempt(game.runtime()).time_run) << "whatever the last attempt left";
    game.frames(60);
    // A running timer would have brought mission 1's 60 s down to 59 after these 60 frames, so
    // 59.5 separates the two outcomes.
    EXPECT_FALSE(game::attempt(game.runtime()).missiontime < 59.5f) << "nothing counted behind the panel";
  }
}

// The roster holds heroes 0 and 1 and the list levels 1 to 3. The cases take values just outside,
// such as hero 2 and level 0, and the integer extremes, where careless index arithmetic would
// overflow.
TEST(MissionStartUp, AHeroOutsideTheRosterPlaysTheFirstHeroAndALevelOutsideTheListNothing) {
  struct Case {
    int hero;
    int level;
  };
  for (const Case& c : {Case{-1, 0}, Case{2, 21}, Case{INT_MAX, INT_MIN}, Case{INT_MIN, INT_MAX}}) {
    SCOPED_TRACE("hero " + std::to_string(c.hero) + ", level " + std::to_string(c.level));
    MissionGame game;
    game.store().set_int("CurrentItemInPlay", c.hero);
    game.store().set_int("CurrentLevel", c.level);
    // Thirty frames give the per-frame checks time to misfire, and show that the message about the
    // hero is logged once and not again in each frame.
    game.frames(30);

    EXPECT_TRUE(game.shown("Hero0"));
    EXPECT_FALSE(game.shown("Hero1"));
    const auto logs = game.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(),
                         "CurrentItemInPlay " + std::to_string(c.hero) + " is no hero; the first hero plays"),
              1);
    for (const char* o : {"Level1", "Level2", "Level3"}) EXPECT_FALSE(game.shown(o)) << o;
    // With no level started the target is 0, which a zero tally would meet if a check ran.
    EXPECT_FALSE(game::attempt(game.runtime()).Mission);
  }
}

// A hero is spawned only when the scene has none and both the template and the spawn point are
// set; the last two cases each lack one of these and leave the controller without a hero.
TEST(MissionStartUp, AttachesToTheSceneHeroOrSpawnsOneFromTheTemplate) {
  struct Case {
    const char* name;
    SceneSetup setup;
    bool spawned;
  };
  const Case cases[] = {
      {"hero in the scene wins over the template", {.heroes = true, .hero_template = true, .spawn_point = true}, false},
      {"no hero: spawned", {.heroes = false, .hero_template = true, .spawn_point = true}, true},
      {"no template", {.heroes = false, .hero_template = false, .spawn_point = true}, false},
      {"no spawn point", {.heroes = false, .hero_template = true, .spawn_point = false}, false},
  };
  // Taken by value because the table is const and the setup is changed below.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    // OnReloadGame leaves no trace of its own. Bound to Continue it starts the timer, so
    // `time_run` tells whether the event was raised.
    c.setup.reload_calls_continue = true;
    MissionGame game(c.setup);
    game.frames(1);

    vGameController& controller = game.controller();
    // Inactive objects count too: with heroes in the scene the number is 2, although only Hero0
    // has been activated.
    EXPECT_EQ(game.scene().count_tagged("Player"), (c.setup.heroes ? 2u : 0u) + (c.spawned ? 1u : 0u));
    EXPECT_EQ(game::attempt(game.runtime()).time_run, c.spawned) << "OnReloadGame is raised by a spawn only";
    if (!c.spawned) {
      EXPECT_EQ(controller.currentPlayer.get(), c.setup.heroes ? &game.object("Hero0") : nullptr);
      continue;
    }
    ASSERT_TRUE(controller.currentPlayer);
    EXPECT_EQ(controller.currentPlayer->tag(), "Player");
    EXPECT_EQ(controller.currentController.get(), controller.currentPlayer->get<kit::HeroController>());
    // Spawned before the level's first frame, so the level moves it to its start point.
    EXPECT_NEAR(glm::distance(controller.currentPlayer->position(), iron::Vec3(1, 0, 2)), 0.0f, 1e-5f);
    // The spawned hero is watched like a scene hero: its death fails the attempt.
    controller.currentController->damage(500);
    // No frame runs between the damage and the check, so the controller must hear of the death at
    // once, from the hero it spawned itself.
    EXPECT_TRUE(controller.failed);
  }
}

}  // namespace
