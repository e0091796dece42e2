// Extra damage from thrown cars (dec_health) and removal of dead enemies (destroy_enemy).
#include <gtest/gtest.h>

#include <string>

#include "combat/EnemyCharacter.h"
#include "combat/dec_health.h"
#include "combat/destroy_enemy.h"
#include "platform/physics/collider.h"
#include "shared/attempt.h"
#include "support/test_game.h"

namespace {

using game::EnemyCharacter;
using testing_support::TestGame;

constexpr double kOneStep = 0.02;

// An enemy whose hit volumes sit on itself and on a grandchild; a second enemy beside it; a hit
// volume and a remover that belong to no enemy; and things that can touch them. Only the thrown
// car has a body, parked away from everything: static colliders never report touching triggers.
const char* kFight = R"({"objects": [
  {"name": "Enemy", "components": [
     {"type": "EnemyCharacter", "health": 40}, {"type": "destroy_enemy"}, {"type": "dec_health"},
     {"type": "SphereCollider", "trigger": true}],
   "children": [{"name": "Body", "children": [{"name": "Head", "position": [0, 3, 0], "components": [
     {"type": "dec_health"}, {"type": "SphereCollider", "trigger": true}]}]}]},
  {"name": "Bystander", "position": [10, 0, 0], "components": [{"type": "EnemyCharacter", "health": 40}]},
  {"name": "Loose", "position": [-10, 0, 0], "components": [
     {"type": "dec_health"}, {"type": "destroy_enemy"}, {"type": "SphereCollider", "trigger": true}]},
  {"name": "Car", "tag": "E_Plane", "position": [20, 0, 0], "components": [{"type": "SphereCollider"},
     {"type": "RigidBody", "kinematic": true, "gravity": false}]},
  {"name": "Hero", "tag": "Player", "components": [{"type": "SphereCollider"}]},
  {"name": "Crate", "tag": "e_plane", "components": [{"type": "SphereCollider"}]},
  {"name": "Rock", "components": [{"type": "SphereCollider"}]}
]})";

struct Fight : ::testing::Test {
  TestGame g{{{"Fight", kFight}}};
  EnemyCharacter& enemy() { return g.get<EnemyCharacter>("Enemy"); }
  void hit(const std::string& volume, const std::string& by) {
    g.get<game::dec_health>(volume).on_trigger_enter(g.get<iron::SphereCollider>(by));
  }
  void SetUp() override { g.frames(1, kOneStep); }  // first frames: the components find their enemy
};

TEST_F(Fight, OnlyThrownCarsHurt) {
  const struct {
    const char* by;
    float health;
  } cases[] = {{"Car", -10.0f}, {"Hero", 40.0f}, {"Crate", 40.0f}, {"Rock", 40.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.by);
    enemy().health = 40;
    hit("Enemy", c.by);
    EXPECT_FLOAT_EQ(enemy().health, c.health);
  }
}

TEST_F(Fight, EveryHitVolumeOfTheEnemyHurtsWithoutDeadCheck) {
  enemy().health = 100;
  hit("Enemy", "Car");
  hit("Enemy/Body/Head", "Car");
  EXPECT_FLOAT_EQ(enemy().health, 0.0f);
  g.frames(1, kOneStep);
  ASSERT_TRUE(enemy().dead);
  hit("Enemy/Body/Head", "Car");
  EXPECT_FLOAT_EQ(enemy().health, -50.0f);
  EXPECT_FLOAT_EQ(g.get<EnemyCharacter>("Bystander").health, 40.0f);
  EXPECT_EQ(game::attempt(g.runtime()).kill, 1);
}

TEST_F(Fight, CarHitIsCountedNextStepAndTheEnemyGoesFiveSecondsLater) {
  iron::ObjRef body = g.object("Enemy").ref();
  hit("Enemy", "Car");
  EXPECT_FLOAT_EQ(enemy().health, -10.0f);
  EXPECT_EQ(game::attempt(g.runtime()).kill, 0) << "the hit volume doesn't count the kill itself";

  g.frames(1, kOneStep);  // the step counts it; the after-frame pass asks for removal
  EXPECT_EQ(game::attempt(g.runtime()).kill, 1);
  EXPECT_EQ(g.store().get_int("Score", 0), 100);
  const double seen_at = g.runtime().clock().game_time();

  const int frames_to_removal = 250;  // 5 s of 0.02 s frames
  for (int i = 1; i < frames_to_removal; ++i) {
    g.frames(1, kOneStep);
    ASSERT_TRUE(body) << "removed early, " << g.runtime().clock().game_time() - seen_at << " s after";
  }
  g.frames(1, kOneStep);
  EXPECT_FALSE(body);
  EXPECT_EQ(g.scene().find_any("Enemy/Body/Head"), nullptr) << "its hit volumes go with it";
  EXPECT_EQ(game::attempt(g.runtime()).kill, 1);
}

TEST_F(Fight, ComponentsWithoutAnEnemyDoNothing) {
  EXPECT_FALSE(g.get<game::dec_health>("Loose").E_control);
  EXPECT_FALSE(g.get<game::destroy_enemy>("Loose").E_control);
  iron::ObjRef loose = g.object("Loose").ref();
  iron::ObjRef alive = g.object("Enemy").ref();
  hit("Loose", "Car");
  g.seconds(6);
  EXPECT_TRUE(loose);
  ASSERT_TRUE(alive) << "a living enemy is never removed";
  EXPECT_FLOAT_EQ(enemy().health, 40.0f);
  EXPECT_FLOAT_EQ(g.get<EnemyCharacter>("Bystander").health, 40.0f);
}

TEST_F(Fight, CarThrownIntoTheHitVolumeThroughPhysics) {
  g.object("Car").set_position({0.3f, 0, 0});  // into the enemy's own volume, clear of its head
  g.frames(1, kOneStep);
  EXPECT_FLOAT_EQ(enemy().health, -10.0f);
  EXPECT_EQ(game::attempt(g.runtime()).kill, 0) << "the enemy's step ran before the touch";
  g.frames(1, kOneStep);
  EXPECT_EQ(game::attempt(g.runtime()).kill, 1);
  g.frames(10, kOneStep);
  EXPECT_FLOAT_EQ(enemy().health, -10.0f) << "staying inside hurts no more";
}

}  // namespace
