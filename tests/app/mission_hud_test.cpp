// The play scene's HUD tells the player where they stand: the objective line, the coin text as
// kills pay, the pickup notice and the minimap's dots, in the shipped scene.
#include <gtest/gtest.h>

#include <string>

#include "kits/character/enemy_ai.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "support/shipped_scene.h"

namespace {

class MissionHud : public testing::Test {
 protected:
  void SetUp() override {
    runtime_ = testing_support::start_shipped_scene(2);  // a key mission
    frames(1);
    ASSERT_TRUE(object("Continue").get<iron::Button>()->press());
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->run_frame(1.0 / 60);
  }
  iron::SceneObject& object(const std::string& name) {
    iron::SceneObject* o = runtime_->scene().find_any(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::string text(const std::string& name) { return object(name).get<iron::Text>()->text; }
  void kill(const std::string& enemy) {
    object(enemy).get<kit::EnemyAI>()->damage(1000);
    frames(2);
  }
  int dots_shown(const char* kind, int count) {
    int shown = 0;
    for (int i = 0; i < count; ++i) shown += object("MinMap/" + std::string(kind) + std::to_string(i)).active_self();
    return shown;
  }
  int living_enemies() {
    int n = 0;
    for (auto& o : runtime_->scene().objects())
      if (auto* e = o->get<kit::EnemyAI>(); e && o->active_in_hierarchy() && e->health > 0) ++n;
    return n;
  }

  std::unique_ptr<iron::Runtime> runtime_;
};

TEST_F(MissionHud, TheObjectiveLineCountsKillsAndAsksForTheKeyUntilItIsTaken) {
  EXPECT_EQ(text("Objective"), "Enemies 0 / 3   Find the key");
  kill("Enemy2_1");
  EXPECT_EQ(text("Objective"), "Enemies 1 / 3   Find the key");
  EXPECT_EQ(text("Canvas/Scorer/Score"), "100") << "the coin text follows the balance as the kill pays";
  EXPECT_EQ(text("Notice"), "");
  object("Hero1").set_position(object("Key2").position() - iron::kUp);
  frames(2);
  EXPECT_EQ(text("Objective"), "Enemies 1 / 3   Key \u2713");
  EXPECT_EQ(text("Notice"), "Key taken");
  frames(60 * 3);
  EXPECT_EQ(text("Notice"), "") << "the notice goes after a few seconds";
}

TEST_F(MissionHud, TheMinimapShowsTheHeroEveryLivingEnemyAndTheKey) {
  EXPECT_EQ(dots_shown("EnemyDot", 18), living_enemies());
  EXPECT_EQ(dots_shown("KeyDot", 1), 1);
  kill("Enemy2_2");
  EXPECT_EQ(dots_shown("EnemyDot", 18), living_enemies()) << "a wreck leaves the map";

  // North up over the city's square (x and z from -120 to 120 m on a 200-pixel map): a quarter
  // of the way east and three quarters north is a quarter across and a quarter down.
  object("Hero1").set_position({-60, 0, 60});
  frames(1);
  const auto& dot = *object("MinMap/HeroDot").get<iron::UiRect>();
  EXPECT_NEAR(dot.x + dot.width / 2, 50.0f, 0.5f);
  EXPECT_NEAR(dot.y + dot.height / 2, 50.0f, 0.5f);
}

}  // namespace
