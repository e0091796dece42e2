// The kill tally: every enemy death counted once, paid once, into the class-wide counters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "combat/EnemyCharacter.h"
#include "kits/character/enemy_ai.h"
#include "shared/attempt.h"
#include "support/test_game.h"

namespace {

using game::EnemyCharacter;
using testing_support::TestGame;

constexpr double kOneStep = 0.02;  // a frame of this length runs exactly one physics step

// `extra` is spliced in straight after the health value, so it has to bring its own leading comma,
// as the score field in the cases below does. The name goes in unescaped.
std::string enemy(const std::string& name, float health, const std::string& extra = "") {
  // std::to_string writes a float with six decimals, so 0.01 reaches the loader as 0.010000 and
  // the "barely alive" case isn't rounded down to a death.
  return R"({"name": ")" + name + R"(", "components": [{"type": "EnemyCharacter", "health": )" +
         std::to_string(health) + extra + "}]}";
}

std::string scene_of(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// The expected values in the tests are written in this member order. The first three come from the
// attempt and coins is the stored balance. Only coins follows an enemy's own score: a scene-set
// 150 pays 150 coins but still adds 100 to enemy_kill and enemyscore.
struct Tally {
  int kill, enemy_kill, enemyscore, coins;
};

Tally tally(TestGame& g) {
  const game::Attempt& a = game::attempt(g.runtime());
  return {a.kill, a.enemy_kill, a.enemyscore, g.store().get_int("Score", 0)};
}

void expect_tally(TestGame& g, Tally want) {
  Tally got = tally(g);
  EXPECT_EQ(got.kill, want.kill) << "kill";
  EXPECT_EQ(got.enemy_kill, want.enemy_kill) << "enemy_kill";
  EXPECT_EQ(got.enemyscore, want.enemyscore) << "enemyscore";
  EXPECT_EQ(got.coins, want.coins) << "Score";
}

struct DeathCase {
  const char* name;
  float health;
  const char* extra_fields;
  bool counted;
  int coins;
};

TEST(EnemyDeathAccounting, CountsHealthAtOrBelowZeroOnly) {
  const DeathCase cases[] = {
      {"exactly zero", 0.0f, "", true, 100},
      {"far below zero", -200.0f, "", true, 100},
      {"scene-set score", -1.0f, R"(, "score": 150)", true, 150},
      {"barely alive", 0.01f, "", false, 0},
      {"healthy", 50.0f, "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g({{"Fight", scene_of(enemy("Enemy", c.health, c.extra_fields))}});
    // Three steps rather than one: an enemy counted again in a later step would show up as two or
    // three kills.
    g.frames(3, kOneStep);
    EXPECT_EQ(g.get<EnemyCharacter>("Enemy").dead, c.counted);
    const int n = c.counted ? 1 : 0;
    expect_tally(g, {n, 100 * n, 100 * n, c.coins});
  }
}

TEST(EnemyDeathAccounting, OneHitFarBelowZeroIsCountedAndPaidOnce) {
  TestGame g({{"Fight", scene_of(enemy("Enemy", 30))}});
  // A balance that doesn't start at zero tells adding from overwriting: 40 + 100 = 140.
  g.store().set_int("Score", 40);
  g.frames(1, kOneStep);
  auto& e = g.get<EnemyCharacter>("Enemy");
  e.damage(230);
  ASSERT_FLOAT_EQ(e.health, -200.0f);
  g.frames(1, 0.06);  // three steps in one frame
  expect_tally(g, {1, 100, 100, 140});
  e.damage(50);  // beating the dead pays nothing more
  g.frames(5, kOneStep);
  expect_tally(g, {1, 100, 100, 140});
}

TEST(EnemyDeathAccounting, PaysIntoTheBalanceUpToItsLimitsWithoutWrapping) {
  struct Case {
    std::int32_t balance;
    const char* score_field;
    std::int32_t after;
  };
  // In order: 50 below the top plus 100 stops at the top, a full balance stays full, -150 + 100 is
  // plain addition, and 10 above the bottom with a score of -100 stops at the bottom.
  for (const Case& c : {Case{INT32_MAX - 50, "", INT32_MAX}, Case{INT32_MAX, "", INT32_MAX},
                        Case{-150, "", -50}, Case{INT32_MIN + 10, R"(, "score": -100)", INT32_MIN}}) {
    SCOPED_TRACE(c.balance);
    TestGame g({{"Fight", scene_of(enemy("Enemy", 0, c.score_field))}});
    // This has to come before the first frame: the enemy is loaded with health 0, so it dies and
    // pays in the very first step.
    g.store().set_int("Score", c.balance);
    g.frames(1, kOneStep);
    EXPECT_EQ(g.store().get_int("Score", 0), c.after);
  }
}

TEST(EnemyDeathAccounting, KillsInSeparateAndSharedSteps) {
  TestGame g({{"Fight", scene_of(enemy("A", 100) + "," + enemy("B", 100) + "," + enemy("C", 100))}});
  g.store().set_int("Score", 1000);
  g.frames(1, kOneStep);
  g.get<EnemyCharacter>("A").health = 0;
  g.frames(1, kOneStep);
  expect_tally(g, {1, 100, 100, 1100});
  // Both run out before the same step: the objectives see kill jump by two.
  g.get<EnemyCharacter>("B").health = -5;
  g.get<EnemyCharacter>("C").health = -5;
  g.frames(1, kOneStep);
  expect_tally(g, {3, 300, 300, 1300});
}

TEST(EnemyDeathAccounting, CountersAcrossAttempts) {
  TestGame g({{"Fight", scene_of(enemy("A", 100) + "," + enemy("B", 100) + "," + enemy("C", 100))}});
  g.frames(1, kOneStep);
  g.get<EnemyCharacter>("A").health = 0;
  g.get<EnemyCharacter>("B").health = 0;
  g.frames(1, kOneStep);
  expect_tally(g, {2, 200, 200, 200});

  // A new attempt resets kill only; enemyscore shows the last result until the next kill.
  game::attempt(g.runtime()).kill = 0;
  // Nobody dies in these steps, so enemyscore isn't worked out again from the zeroed kill.
  g.frames(3, kOneStep);
  expect_tally(g, {0, 200, 200, 200});

  g.get<EnemyCharacter>("C").health = 0;
  g.frames(1, kOneStep);
  // One more death gives kill 0 + 1, enemy_kill 200 + 100, enemyscore 1 × 100 and coins 200 + 100:
  // enemyscore follows kill, while enemy_kill runs on across attempts.
  expect_tally(g, {1, 300, 100, 300});
}

TEST(EnemyDeathAccounting, LivingEnemyRecoversLikeThePlainKitEnemy) {
  const std::string recovery = R"(, "maxHealth": 100, "recoveryRate": 2, "recoveryDelay": 0.05)";
  TestGame g({{"Fight", scene_of(enemy("Game", 40, recovery) + R"(, {"name": "Kit", "components": [)" +
                                 R"({"type": "EnemyAI", "health": 40)" + recovery + "}]}")}});
  auto& game_enemy = g.get<EnemyCharacter>("Game");
  auto& kit_enemy = g.get<kit::EnemyAI>("Kit");
  game_enemy.damage(10);
  kit_enemy.damage(10);
  // Ten steps are 0.2 s, well past the 0.05 s delay, so both enemies have started to recover from
  // 40 - 10 = 30.
  g.frames(10, kOneStep);
  EXPECT_GT(game_enemy.health, 30.0f);
  EXPECT_FLOAT_EQ(game_enemy.health, kit_enemy.health);
  EXPECT_EQ(game::attempt(g.runtime()).kill, 0);
}

}  // namespace
