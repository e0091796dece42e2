// Every move hurts what it should, in the shipped play scene: the slam's cracks, a thrown car at the
// distances a player throws from, and the tank's shot.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/EnemyCharacter.h"
#include "kits/character/enemy_ai.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"
#include "platform/device.h"
#include "platform/settings_store.h"
#include "shared/attempt.h"

namespace {

class MovesHurt : public testing::Test {
 protected:
  /// Mission `mission` with hero `hero` (0-based), in play, its own enemies sent out of the way.
  void start(int mission, int hero = 0) {
    runtime_ = restart(mission, hero);
    frames(1);
    press("Continue");
    frames(2);
    for (auto& o : runtime_->scene().objects())
      if (o->name().rfind("Enemy" + std::to_string(mission) + "_", 0) == 0) spare_.push_back(o.get());
    for (std::size_t k = 1; k < spare_.size(); ++k) spare_[k]->set_active(false);
  }
  static std::unique_ptr<iron::Runtime> restart(int mission, int hero) {
      auto store = std::make_unique<iron::MemorySettingsStore>();
    store->set_int("CurrentLevel", mission);
    store->set_int("CurrentItemInPlay", hero);
    auto runtime = std::make_unique<iron::Runtime>(iron::RuntimeConfig{}, std::move(store),
                                                   std::make_unique<iron::RecordingDevice>());
    runtime->load_scene_now("MainScene");
    return runtime;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->run_frame(1.0 / 60);
  }
  void seconds(double s) { frames(int(s * 60 + 0.5)); }
  void press(const std::string& button) {
    iron::SceneObject* o = runtime_->scene().find(button);
    ASSERT_NE(o, nullptr) << button;
    ASSERT_TRUE(o->get<iron::Button>()->press()) << button;
  }
  iron::SceneObject& hero() { return *runtime_->scene().find_with_tag("Player"); }
  /// The mission's first enemy, standing at `at` with `health`, idle until the hero is in sight.
  kit::EnemyAI& enemy_at(iron::Vec3 at, float health) {
    iron::SceneObject* e = spare_.front();
    e->set_position(at);
    auto* ai = e->get<kit::EnemyAI>();
    ai->health = ai->max_health = health;
    ai->recovery_rate = 0;
    ai->attack_damage = 0;  // the hero's moves are under test, not its health
    ai->chase_speed = 0;
    return *ai;
  }

  std::unique_ptr<iron::Runtime> runtime_;
  std::vector<iron::SceneObject*> spare_;
};

TEST_F(MovesHurt, TheSlamsCracksHurtAnEnemyInsideThem) {
  start(2);  // even missions offer the slam
  const iron::Vec3 at = hero().position();
  kit::EnemyAI& enemy = enemy_at(at + iron::Vec3{2.5f, 0, 0}, 40);
  press("Power1");
  seconds(0.8);  // the wind-up, then the cracks
  EXPECT_LE(enemy.health, -10.0f) << "the cracks take 50";
  EXPECT_EQ(game::attempt(*runtime_).kill, 1) << "and the death is counted";
}

// A car grabbed from the street and thrown at an enemy ahead, a little off the hero's heading:
// the hero turns to the enemy at the grab, and the car must not sail over a near one.
class ThrownCar : public MovesHurt, public testing::WithParamInterface<float> {};

TEST_P(ThrownCar, HitsAnEnemyAheadAtThisDistance) {
  start(1);
  const float distance = GetParam();
  const iron::Vec3 at = hero().position();
  iron::SceneObject* car = runtime_->scene().find("ParkedCar1");
  ASSERT_NE(car, nullptr);
  car->set_position(at + iron::Vec3{3.0f, 0, 2.5f});
  const float off = 0.35f;  // radians off the hero's heading (+x)
  kit::EnemyAI& enemy = enemy_at(at + iron::Vec3{std::cos(off), 0, std::sin(off)} * distance, 500);
  frames(3);  // the hero is seen inside the car's volume: the grab button comes up
  press("pick_Car");
  seconds(4.0);
  EXPECT_LE(enemy.health, 450.0f) << "the car hit the enemy " << distance << " m ahead";
}

INSTANTIATE_TEST_SUITE_P(Distances, ThrownCar, testing::Values(6.0f, 12.0f, 19.0f));

TEST_F(MovesHurt, TheTanksShotHitsWhatItIsAimedAt) {
  start(1, 8);  // the ninth hero's car form is the tank
  press("transfor_car");
  seconds(1.5);
  iron::SceneObject* tank = runtime_->scene().find_with_tag("PlayerCar");
  ASSERT_NE(tank, nullptr);
  kit::EnemyAI& enemy = enemy_at(tank->position() + tank->forward() * 18.0f, 500);
  press("tank_shooting");
  seconds(2.0);
  EXPECT_LE(enemy.health, 450.0f) << "the shot flew along the tank's aim into the enemy 18 m ahead";
}

}  // namespace
