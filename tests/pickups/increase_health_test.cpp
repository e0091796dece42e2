// The health pickup: only the hero picks it up, it vanishes at once, and any number of pickups
// touched before the hero's next frame heal 15 once.
#include <gtest/gtest.h>

#include "combat/HeroCharacter.h"
#include "pickups/Increase_Health.h"
#include "platform/physics/collider.h"
#include "support/test_game.h"

namespace {

using game::Increase_Health;
using testing_support::TestGame;

// The hero's body is parked away from the pickups; the other colliders are static and so never
// touch the pickup triggers by themselves.
const char* kStreet = R"({"objects": [
  {"name": "Hero", "tag": "Player", "position": [20, 0, 0], "components": [
     {"type": "HeroCharacter", "health": 40}, {"type": "SphereCollider"},
     {"type": "RigidBody", "kinematic": true, "gravity": false}]},
  {"name": "Enemy", "tag": "Enemy", "components": [{"type": "SphereCollider"}]},
  {"name": "Car", "tag": "E_Plane", "components": [{"type": "SphereCollider"}]},
  {"name": "Pickup1", "components": [{"type": "Increase_Health"}, {"type": "SphereCollider", "trigger": true}]},
  {"name": "Pickup2", "position": [0, 0, 0.6], "components": [{"type": "Increase_Health"}, {"type": "SphereCollider", "trigger": true}]}
]})";

struct Street : ::testing::Test {
  TestGame g{{{"Street", kStreet}}};
  float health() { return g.get<game::HeroCharacter>("Hero").health; }
  void touch(const char* pickup, const char* by) {
    g.get<Increase_Health>(pickup).on_trigger_enter(g.get<iron::SphereCollider>(by));
  }
};

TEST_F(Street, OnlyTheHeroPicksItUp) {
  const struct {
    const char* by;
    bool taken;
  } cases[] = {{"Enemy", false}, {"Car", false}, {"Hero", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.by);
    const float before = health();
    iron::ObjRef pickup = g.object("Pickup1").ref();
    touch("Pickup1", c.by);
    EXPECT_EQ(game::Increase_Health::wide(g.runtime()).increasehealth, c.taken);
    g.frames(1);
    EXPECT_FLOAT_EQ(health(), before + (c.taken ? 15.0f : 0.0f));
    ASSERT_EQ(static_cast<bool>(pickup), !c.taken);
  }
}

TEST_F(Street, TwoPickupsInOneFrameHealOnce) {
  iron::ObjRef first = g.object("Pickup1").ref(), second = g.object("Pickup2").ref();
  touch("Pickup1", "Hero");
  touch("Pickup2", "Hero");
  g.frames(1);
  EXPECT_FLOAT_EQ(health(), 55.0f);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  g.frames(3);
  EXPECT_FLOAT_EQ(health(), 55.0f);
}

TEST_F(Street, WalkingOverTwoPickupsThroughPhysics) {
  iron::ObjRef first = g.object("Pickup1").ref(), second = g.object("Pickup2").ref();
  g.object("Hero").set_position({0, 0, 0.3f});  // touches both at once
  g.frames(1, 0.02);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_FLOAT_EQ(health(), 55.0f);
}

}  // namespace
