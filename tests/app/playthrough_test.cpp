// Missions played as a newcomer plays them, through console commands on the shipped play scene:
// walk with the stick, fight with the attack button, walk into the key.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/script_console.h"
#include "kits/character/enemy_ai.h"
#include "kits/character/hero_controller.h"
#include "mission/level_setting.h"
#include "mission/vGameController.h"
#include "platform/runtime.h"
#include "shared/attempt.h"
#include "support/shipped_scene.h"

namespace {

// Plays missions in-process on the shipped scene, sending typed console commands as the player's
// hands and reading the runtime directly to judge the result. start() must come first, since every
// other helper goes through the runtime and console it creates. Each test then loops: look at the
// scene, turn what it sees into a stick, tap or damage command, let some game time run, and look
// again until the mission is won or a limit on turns is reached.
class Playthrough : public testing::Test {
 protected:
  void start(int mission) {
    runtime_ = testing_support::start_shipped_scene(mission);
    console_ = std::make_unique<app::ScriptConsole>(*runtime_, out_, 60);
    run("frames 1");
    run("tap Continue");
  }
  void run(const std::string& line) { ASSERT_NO_THROW(console_->execute(line)) << line; }
  bool won() const { return game::attempt(*runtime_).Mission; }
  kit::HeroController& hero() { return *runtime_->scene().find("Hero1")->get<kit::HeroController>(); }
  float time_left() const { return game::attempt(*runtime_).missiontime; }
  /// Pushes the movement stick towards `point`, relative to the view as the hero moves.
  void walk_towards(iron::Vec3 point) {
    // The stick works relative to the camera, so the offset and the camera's forward are both
    // flattened to the ground and the offset is split along right and forward. With up along +y, a
    // camera facing +z and a target 3 to the right and 4 ahead, d is (0.6, 0, 0.8) and the command
    // is "axis joy1 0.6 0.8". The point must not lie straight above or below the hero, as a zero
    // vector has no direction.
    const iron::Vec3 to = point - runtime_->scene().find("Hero1")->position();
    iron::Vec3 forward = runtime_->scene().find("HeroCamera")->forward();
    forward = glm::normalize(iron::Vec3{forward.x, 0, forward.z});
    const iron::Vec3 right = glm::cross(iron::kUp, forward);
    const iron::Vec3 d = glm::normalize(iron::Vec3{to.x, 0, to.z});
    run("axis joy1 " + std::to_string(glm::dot(d, right)) + " " + std::to_string(glm::dot(d, forward)));
  }
  const iron::SceneObject* nearest_enemy() {
    const iron::SceneObject* best = nullptr;
    const iron::Vec3 here = runtime_->scene().find("Hero1")->position();
    for (auto& o : runtime_->scene().objects()) {
      auto* enemy = o->get<kit::EnemyAI>();
      // Enemies of a wave that is not active yet are passed over like dead ones, so the result is
      // null when nobody can be fought now. The pointer belongs to the scene, so callers ask again
      // each turn instead of keeping it.
      if (!enemy || !o->active_in_hierarchy() || enemy->health <= 0) continue;
      if (!best || glm::distance(o->position(), here) < glm::distance(best->position(), here)) best = o.get();
    }
    return best;
  }

  // Members are destroyed in reverse order: the console goes before the runtime and the stream it
  // was built on.
  std::ostringstream out_;
  std::unique_ptr<iron::Runtime> runtime_;
  std::unique_ptr<app::ScriptConsole> console_;
};

TEST_F(Playthrough, Mission1WalkingUpToTheEnemiesAndFightingThem) {
  start(1);
  // Walk towards the nearest enemy still standing; strike it once it is within reach.
  int presses = 0;
  for (int turn = 0; turn < 400 && !won() && !hero().dead(); ++turn) {
    const iron::SceneObject* target = nearest_enemy();
    if (!target) break;
    const iron::Vec3 to = target->position() - runtime_->scene().find("Hero1")->position();
    // Height is left out, so a target above the ground still counts as within reach.
    const float distance = std::hypot(to.x, to.z);
    if (distance > 2.5f) {
      walk_towards(target->position());
      run("run 0.25");
      continue;
    }
    run("axis joy1 0 0");
    run("tap Attack");
    run("run 0.45");
    ++presses;
  }
  EXPECT_TRUE(won()) << "after " << presses << " strikes";
  EXPECT_FALSE(hero().dead());
  EXPECT_GT(time_left(), 0.0f) << "within the mission's time";
  EXPECT_GE(presses, 8) << "two walkers of 60 health and a drone of 40 at 20 a strike";
  run("run 5");
  EXPECT_EQ(runtime_->store().get_int("Level1", 0), 1);
  EXPECT_EQ(runtime_->store().get_int("Score", 0), 300);
}

TEST_F(Playthrough, Mission2IsWonByWalkingIntoTheKey) {
  start(2);
  for (int k = 1; k <= game::attempt(*runtime_).enemies_count; ++k) {
    run("damage Enemy2_" + std::to_string(k) + " 200");
    run("frames 2");
  }
  EXPECT_FALSE(won()) << "the kills alone don't win a key mission";
  ASSERT_NE(runtime_->scene().find("Key2"), nullptr);
  // Down the side street, where the key lies.
  for (int i = 0; i < 40 && !won(); ++i) {
    walk_towards(runtime_->scene().find("Key2")->position());
    run("run 0.25");
  }
  EXPECT_TRUE(won());
  EXPECT_EQ(runtime_->scene().find("Key2"), nullptr) << "the key is taken";
}

}  // namespace
