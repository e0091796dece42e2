// Bonus drops: one shared latch, re-armed by every new dropper; and the hero's pickup with its
// 1.2 s picture.
#include <gtest/gtest.h>

#include "kits/character/enemy_ai.h"
#include "pickups/Bonus_for_Player.h"
#include "pickups/Pick_Bonus.h"
#include "platform/physics/collider.h"
#include "support/test_game.h"

namespace {

using game::Bonus_for_Player;
using testing_support::TestGame;

// Lets grunts die by setting their health to 0 and counts the objects named Bonus that appear.
// Each grunt keeps its dropper on a child, and the droppers share one latch per game: a drop
// spends it, and a dropper's first frame arms it again, which is why Late starts inactive. The
// pickup test builds on the same order, waking Late to get a second bonus.
const char* kFight = R"({"templates": {
   "Bonus": {"name": "Bonus", "tag": "Bonus", "components": [{"type": "SphereCollider", "trigger": true}]},
   "Grunt": {"components": [{"type": "EnemyAI"}], "children": [
     {"name": "Drop", "position": [0, 1, 0], "rotation": [0, 45, 0],
      "components": [{"type": "Bonus_for_Player", "bonus_thing": "Bonus"}]}]}},
 "objects": [
  {"name": "A", "template": "Grunt", "position": [10, 0, 0]},
  {"name": "B", "template": "Grunt", "position": [20, 0, 0]},
  {"name": "C", "template": "Grunt", "position": [30, 0, 0]},
  {"name": "Late", "template": "Grunt", "position": [40, 0, 0], "active": false},
  {"name": "Lonely", "position": [50, 0, 0], "components": [{"type": "Bonus_for_Player", "bonus_thing": "Bonus"}]},
  {"name": "Hero", "tag": "Player", "position": [0, 0, -30], "components": [{"type": "SphereCollider"},
     {"type": "RigidBody", "kinematic": true}, {"type": "Pick_Bonus", "BonusImage": "Picture"}]},
  {"name": "Walker", "position": [0, 0, 30], "components": [{"type": "SphereCollider"},
     {"type": "RigidBody", "kinematic": true}]},
  {"name": "Picture", "active": false}
]})";

struct Drops : ::testing::Test {
  TestGame g{{{"Fight", kFight}}};
  // Only the health changes; the grunt stays in the scene and stays dead, so it can drop again
  // once the latch is re-armed.
  void kill(const char* name) { g.get<kit::EnemyAI>(name).health = 0; }
  std::size_t bonuses() { return g.scene().count_named("Bonus"); }
};

TEST_F(Drops, OnlyTheFirstDeathDropsUntilTheLatchIsReArmed) {
  g.frames(1);
  kill("A");
  kill("B");
  g.frames(1);
  ASSERT_EQ(bonuses(), 1u) << "two deaths in one frame: the first in the after-frame pass drops";
  iron::SceneObject* bonus = g.scene().find("Bonus");
  // The bonus appears 0.5 above the dropper's world position: A/Drop is at (10, 1, 0), so the
  // bonus is at (10, 1.5, 0).
  EXPECT_LT(glm::distance(bonus->position(), g.object("A/Drop").position() + iron::Vec3(0, 0.5f, 0)), 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_GT(std::abs(glm::dot(bonus->rotation(), g.object("A/Drop").rotation())), 0.9999f);
  kill("C");
  g.frames(3);
  EXPECT_EQ(bonuses(), 1u) << "the latch is spent";
  g.object("Late").set_active(true);  // its first frame re-arms the latch
  g.frames(1);
  EXPECT_EQ(bonuses(), 2u) << "the first dead enemy in the next pass drops, even one that dropped before";
  EXPECT_TRUE(game::Bonus_for_Player::wide(g.runtime()).onkz);
}

TEST_F(Drops, NoControllerNoDrop) {
  g.frames(1);
  // Cleared after the first frame, when the component has started. Without a controller it neither
  // drops nor spends the latch, so onkz stays false.
  g.get<Bonus_for_Player>("Lonely").E_control.reset();
  g.frames(5);
  EXPECT_EQ(bonuses(), 0u);
  EXPECT_FALSE(game::Bonus_for_Player::wide(g.runtime()).onkz);
}

TEST_F(Drops, TheHeroCollectsAndThePictureFlashes) {
  g.frames(1);
  kill("A");
  g.frames(1);
  ASSERT_EQ(bonuses(), 1u);
  const iron::Vec3 at = g.scene().find("Bonus")->position();
  // Walker has the same collider and kinematic body as the hero but neither the tag nor
  // Pick_Bonus.
  g.object("Walker").set_position(at);
  g.frames(3, 0.02);
  EXPECT_EQ(bonuses(), 1u) << "not the hero: the bonus stays";
  EXPECT_FALSE(g.object("Picture").active_self());
  g.object("Hero").set_position(at);
  g.frames(2, 0.02);
  EXPECT_EQ(bonuses(), 0u);
  EXPECT_TRUE(g.object("Picture").active_self());
  // A second bonus 0.6 s later: the first pickup's sequence hides the picture at 1.2 s anyway.
  g.object("Hero").set_position({0, 0, -30});
  // The hero has stepped away first, or the second bonus, dropped at the same spot, could be taken
  // before it is counted.
  g.seconds(0.6);
  g.object("Late").set_active(true);  // re-arms the latch; A, still dead, drops again
  g.frames(1);
  ASSERT_EQ(bonuses(), 1u);
  g.object("Hero").set_position(g.scene().find("Bonus")->position());
  g.frames(2, 0.02);
  EXPECT_EQ(bonuses(), 0u);
  // This brings the time since the first pickup to about 1.1 s, so the picture still shows. The
  // next 0.3 s pass 1.2 s, while a timer restarted by the second pickup would run until about 1.85
  // s.
  g.seconds(0.4);
  EXPECT_TRUE(g.object("Picture").active_self());
  g.seconds(0.3);
  EXPECT_FALSE(g.object("Picture").active_self()) << "hidden 1.2 s after the first pickup";
}

}  // namespace
