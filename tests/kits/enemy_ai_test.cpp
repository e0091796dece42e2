// The enemy AI: idle out of sight, chase on the navigation mesh, strikes within reach at its
// interval, and a dead enemy that never moves again.
#include <gtest/gtest.h>

#include <cmath>

#include "kits/character/enemy_ai.h"
#include "kits/character/hero_controller.h"
#include "platform/animation/animator.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// Places a hero and an enemy on a flat floor, steps the game by seconds, and judges the enemy by
// its distance to the hero, its animation and the health the hero has left. Tests steer it only by
// moving, hurting or switching bodies, so each outcome comes from the enemy's own choices. The
// distances are picked against a sight range of 15, a reach of 2 and a speed of 4.
const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "Hero", "tag": "Player", "components": [{"type": "HeroController", "health": 100}]},
  {"name": "Enemy", "position": [0, 0, 20], "components": [
     {"type": "EnemyAI", "sightRange": 15, "attackReach": 2, "attackDamage": 10, "attackInterval": 1,
      "chaseSpeed": 4},
     {"type": "NavAgent", "speed": 4, "acceleration": 40, "radius": 0.5},
     {"type": "Animator", "states": ["idle", "run", "attack", "death"]}]}
]})";

struct Chase : ::testing::Test {
  TestGame g{{{"Yard", kYard}}};
  kit::EnemyAI& enemy() { return g.get<kit::EnemyAI>("Enemy"); }
  kit::HeroController& hero() { return g.get<kit::HeroController>("Hero"); }
  // Measured flat, without height, so a difference in how the two bodies rest on the floor doesn't
  // count.
  float gap() {
    const iron::Vec3 d = g.object("Enemy").position() - g.object("Hero").position();
    return std::hypot(d.x, d.z);
  }
  const std::string& pose() { return g.get<iron::Animator>("Enemy").current(); }
};

TEST_F(Chase, IdleOutOfSightThenChasesAndStrikesAtItsInterval) {
  g.seconds(1.0);
  EXPECT_NEAR(gap(), 20.0f, 0.01f) << "the hero is beyond sight range";
  EXPECT_EQ(pose(), "idle");
  // Now 14 m away, just inside the sight range of 15.
  g.object("Hero").set_position({0, 0, 6});
  g.seconds(0.5);
  EXPECT_EQ(pose(), "run");
  EXPECT_LT(gap(), 14.0f);
  // From 14 m to a reach of 2 is 12 m, about 3 s at speed 4, which leaves time for a first strike.
  g.seconds(4.0);
  EXPECT_LE(gap(), 2.0f + 0.1f);
  const float after_first = hero().health;
  EXPECT_LT(after_first, 100.0f) << "it strikes once in reach";
  g.seconds(3.0);
  // The margin is one strike, since three seconds may hold one more or one fewer depending on
  // where in the interval they begin.
  EXPECT_NEAR(hero().health, after_first - 30.0f, 10.0f) << "10 per strike, one strike a second";
}

TEST_F(Chase, FollowsAMovingHero) {
  g.object("Hero").set_position({0, 0, 8});
  g.seconds(3.0);
  // The enemy stopped near z = 10, so this is about 11.3 m off; from its starting place it would
  // be 19.7 m, out of sight.
  g.object("Hero").set_position({-8, 0, 2});  // still within sight of where it caught up
  g.seconds(6.0);
  EXPECT_LE(gap(), 2.2f);
}

TEST_F(Chase, TheDeadStayWhereTheyFell) {
  g.object("Hero").set_position({0, 0, 8});
  g.seconds(1.0);
  enemy().damage(150);
  // Death gets two frames to take hold before the resting place is recorded.
  g.frames(2);
  const iron::Vec3 fell = g.object("Enemy").position();
  EXPECT_EQ(pose(), "death");
  g.seconds(3.0);
  EXPECT_LT(glm::distance(g.object("Enemy").position(), fell), 0.01f);
  EXPECT_FLOAT_EQ(hero().health, 100.0f) << "the dead don't strike";
}

TEST_F(Chase, ADeadHeroIsLeftAlone) {
  g.object("Hero").set_position({0, 0, 8});
  // The hero dies before any frame has run, so the enemy, 12 m away and well within sight, never
  // has a living target to start towards.
  hero().damage(100);
  g.seconds(2.0);
  EXPECT_NEAR(gap(), 12.0f, 0.05f);
  EXPECT_EQ(pose(), "idle");
}

}  // namespace

// Hero bodies that are switched off (a spare on the scene, one left for the car form) are not
// chased; the body that is live is, from wherever it stands in the scene.
const char* kTwoBodies = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "Spare", "position": [0, 0, 12], "components": [{"type": "HeroController", "enabled": false}]},
  {"name": "Hero", "position": [-12, 0, 20], "components": [{"type": "HeroController"}]},
  {"name": "Enemy", "position": [0, 0, 20], "components": [
     {"type": "EnemyAI", "sightRange": 15, "attackReach": 2, "chaseSpeed": 4},
     {"type": "NavAgent", "speed": 4, "acceleration": 40, "radius": 0.5}]}
]})";

TEST(ChaseTarget, TheLiveHeroIsChasedNotASwitchedOffBody) {
  TestGame g{{{"Yard", kTwoBodies}}};
  const auto gap_to = [&](const char* name) {
    const iron::Vec3 d = g.object("Enemy").position() - g.object(name).position();
    return std::hypot(d.x, d.z);
  };
  // The spare is both earlier in the scene and nearer (8 m against 12 m), so neither order nor
  // distance alone would pick the hero.
  g.seconds(4.0);
  EXPECT_LE(gap_to("Hero"), 2.2f) << "the disabled body earlier in the scene is not the hero";
  // The swap happens in mid-game: the enemy has to drop a target it has already reached and find
  // the other, about 12.8 m away.
  g.object("Hero").set_active(false);
  g.get<kit::HeroController>("Spare").set_enabled(true);
  g.seconds(5.0);
  EXPECT_LE(gap_to("Spare"), 2.2f) << "the body switched on in its place is found";
}
