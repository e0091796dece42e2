// The shipped play scene, driven in-process: every mission can be won the way its data says.
#include <gtest/gtest.h>

#include "combat/EnemyCharacter.h"
#include "kits/character/enemy_ai.h"
#include "mission/level_setting.h"
#include "mission/vGameController.h"
#include "platform/animation/animator.h"
#include "platform/render/shape.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/ui/widgets.h"
#include "shared/attempt.h"
#include "support/shipped_scene.h"

namespace {

// Plays missions of the shipped scene frame by frame inside the test process and checks the result
// in the scene, the current attempt and the store. start() puts a new runtime into runtime_, so
// one test can loop over missions, and it has to come before the other helpers, which all go
// through that pointer. Kills go through the enemy's own damage(), and frames run before the
// result is checked, so the game has time to react.
class MainScene : public testing::Test {
 protected:
  void start(int mission) {
    runtime_ = testing_support::start_shipped_scene(mission);
    frames(1);
    ASSERT_TRUE(runtime_->scene().find("Continue")->get<iron::Button>()->press());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->run_frame(1.0 / 60);
  }
  /// Kills the mission's enemies one by one; returns how many there were.
  int kill_all(int mission) {
    // Enemies are looked up by number from 1 until find() returns null, so a gap in the numbering
    // would end the count early. With Enemy2_1 to Enemy2_3 the loop stops at k = 4 and returns 3.
    int k = 1;
    for (; iron::SceneObject* enemy = runtime_->scene().find("Enemy" + std::to_string(mission) + "_" +
                                                               std::to_string(k));
         ++k) {
      enemy->get<kit::EnemyAI>()->damage(1000);
      frames(2);
    }
    return k - 1;
  }
  bool complete_screen_shown() { return runtime_->scene().find("canvas_MC") != nullptr; }

  std::unique_ptr<iron::Runtime> runtime_;
};

TEST_F(MainScene, EveryMissionIsWonByKillingItsEnemies) {
  for (int mission = 1; mission <= 20; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    start(mission);
    const bool needs_key = mission == 2 || mission == 7 || mission == 14 || mission == 20;
    const int enemies = kill_all(mission);
    EXPECT_EQ(enemies, game::attempt(*runtime_).enemies_count) << "one enemy per kill needed";
    EXPECT_EQ(game::attempt(*runtime_).Mission, !needs_key);
    if (needs_key) {
      // The flag is set directly, with the hero nowhere near the key, so this checks the winning
      // rule and not the pickup.
      game::attempt(*runtime_).key = true;
      frames(1);
      EXPECT_TRUE(game::attempt(*runtime_).Mission) << "the key wins at once while the kills stay on target";
    }
    // Five seconds of game time at 60 frames a second; the complete screen and the stored results
    // are checked only after it.
    frames(60 * 5);
    EXPECT_TRUE(complete_screen_shown());
    EXPECT_EQ(runtime_->store().get_int("Level" + std::to_string(mission), 0), 1);
    // Each kill pays 100 coins, so three enemies must leave exactly 300: no score may carry over
    // from the mission before.
    EXPECT_EQ(runtime_->store().get_int("Score", 0), 100 * enemies);
  }
}

TEST_F(MainScene, CagesOpenWhenTheTargetIsReached) {
  for (int mission : {3, 8, 12, 17}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    start(mission);
    const std::string cage = "Cage" + std::to_string(mission);
    ASSERT_NE(runtime_->scene().find(cage), nullptr);
    kill_all(mission);
    EXPECT_EQ(runtime_->scene().find(cage), nullptr);
    auto* prisoner = runtime_->scene().find("Prisoner" + std::to_string(mission));
    ASSERT_NE(prisoner, nullptr);
    EXPECT_EQ(prisoner->get<iron::Animator>()->current(), "Victory11");
  }
}

TEST_F(MainScene, TheStreetsCarsAreCarsOnWheelsNotPlainBoxes) {
  start(20);
  for (const std::string name : {"StreetCar1", "StreetCar4", "ParkedCar1", "ParkedCar2", "ParkedCar3"}) {
    const iron::SceneObject* car = runtime_->scene().find(name);
    ASSERT_NE(car, nullptr) << name;
    EXPECT_EQ(car->get<iron::Shape>(), nullptr) << name << ": no shape of its own, only its parts";
    int wheels = 0, body = 0;
    // Walks the car and all its descendants with an explicit stack, so parts nested at any depth
    // are counted. A shape other than a cylinder counts towards the body.
    std::vector<const iron::SceneObject*> open{car};
    while (!open.empty()) {
      const iron::SceneObject* o = open.back();
      open.pop_back();
      if (const auto* s = o->get<iron::Shape>()) ++(s->shape == "cylinder" ? wheels : body);
      open.insert(open.end(), o->children().begin(), o->children().end());
    }
    EXPECT_GE(wheels, 4) << name;
    EXPECT_GE(body, 3) << name << ": a body, a cabin and more";
  }
}

}  // namespace
