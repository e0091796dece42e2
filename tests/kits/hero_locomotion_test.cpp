// The hero's body: stick movement relative to the view, sprint, jump, flight, grounded detection,
// the melee strike's aim help, and no movement once dead.
#include <gtest/gtest.h>

#include <cmath>

#include "kits/character/enemy_ai.h"
#include "kits/character/hero_controller.h"
#include "platform/physics/collider.h"
#include "platform/ui/controls.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// The hero stands on a floor; a block 2 m high stands to the north-east, a car (a box as big as a
// street car's, 1.6 m high, its sides at x = -31 and -29) to the south-west; the view looks east.
const char* kStreet = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Block", "position": [30, 1, 30], "components": [{"type": "BoxCollider", "size": [10, 2, 10]}]},
  {"name": "Car", "position": [-30, 0, -30], "components": [
     {"type": "BoxCollider", "size": [2, 1.6, 4.2], "center": [0, 0.8, 0]}]},
  {"name": "Stick", "tag": "joy1", "components": [{"type": "Joystick"}]},
  {"name": "Sprint", "components": [{"type": "HoldButton"}]},
  {"name": "Up", "components": [{"type": "HoldButton"}]},
  {"name": "Down", "components": [{"type": "HoldButton"}]},
  {"name": "View", "rotation": [0, 90, 0]},
  {"name": "Hero", "tag": "Player", "components": [
     {"type": "HeroController", "walkSpeed": 6, "sprintSpeed": 12, "flySpeed": 10, "climbSpeed": 5,
      "jumpSpeed": 7, "meleeDamage": 20, "meleeReach": 3, "meleeInterval": 0.4,
      "sprintControl": "Sprint", "flyUpControl": "Up", "flyDownControl": "Down", "view": "View"},
     {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
     {"type": "RigidBody", "mass": 80, "freezeRotation": true}]},
  {"name": "Near", "position": [-2, 0, 1], "components": [{"type": "EnemyAI", "sightRange": 0}]},
  {"name": "Far", "position": [2.5, 0, 1.5], "components": [{"type": "EnemyAI", "sightRange": 0}]},
  {"name": "Corpse", "position": [0.5, 0, -0.5], "components": [{"type": "EnemyAI", "health": 0, "sightRange": 0}]},
  {"name": "Distant", "position": [0, 0, 8], "components": [{"type": "EnemyAI", "sightRange": 0}]}
]})";

struct HeroBody : ::testing::Test {
  TestGame g{{{"Street", kStreet}}};
  kit::HeroController& hero() { return g.get<kit::HeroController>("Hero"); }
  iron::Vec3 at() { return g.object("Hero").position(); }
  void stick(float x, float y) { g.get<iron::Joystick>("Stick").set_axis(x, y); }
  void hold(const char* name, bool on) { g.get<iron::HoldButton>(name).set_held(on); }
  void enemies_away() {
    for (const char* e : {"Near", "Far", "Corpse", "Distant"}) g.object(e).set_active(false);
  }
};

TEST_F(HeroBody, TheStickMovesRelativeToTheViewAtTheGaitsSpeed) {
  enemies_away();
  g.seconds(0.5);
  const struct {
    const char* name;
    float x, y;
    bool sprint;
    iron::Vec3 direction;
    float speed;
  } cases[] = {
      {"forward is the view's heading (east)", 0, 1, false, {1, 0, 0}, 6},
      {"right of an east view is south", 1, 0, false, {0, 0, -1}, 6},
      {"sprint", 0, 1, true, {1, 0, 0}, 12},
      {"half deflection, half speed", 0, -0.5f, false, {-1, 0, 0}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stick(c.x, c.y);
    hold("Sprint", c.sprint);
    g.seconds(0.2);
    const iron::Vec3 from = at();
    g.seconds(1.0);
    const iron::Vec3 moved = at() - from;
    EXPECT_NEAR(moved.x, c.direction.x * c.speed, 0.4f);
    EXPECT_NEAR(moved.z, c.direction.z * c.speed, 0.4f);
    EXPECT_EQ(hero().sprinting(), c.sprint);
    EXPECT_TRUE(hero().grounded());
    const iron::Vec3 facing = g.object("Hero").forward();
    EXPECT_GT(glm::dot(facing, c.direction), 0.99f) << "the hero turns to where it walks";
  }
  stick(0, 0);
  g.seconds(0.2);
  EXPECT_FALSE(hero().sprinting()) << "a held sprint button without movement is no sprint";
}

TEST_F(HeroBody, JumpLeavesTheGroundAndLands) {
  enemies_away();
  g.seconds(0.3);
  hero().Jump();
  g.seconds(0.2);
  EXPECT_FALSE(hero().grounded());
  EXPECT_GT(at().y, 0.8f);
  hero().Jump();  // no double jump
  g.seconds(1.5);
  EXPECT_TRUE(hero().grounded());
  EXPECT_NEAR(at().y, 0.0f, 0.05f);
}

TEST_F(HeroBody, FlightHoldsHeightAndClimbsOnTheHeldButtons) {
  enemies_away();
  g.seconds(0.3);
  hero().Fly();
  ASSERT_TRUE(hero().flying());
  hold("Up", true);
  g.seconds(1.0);
  hold("Up", false);
  const float risen = at().y;
  EXPECT_NEAR(risen, 5.0f, 0.5f);
  EXPECT_FALSE(hero().grounded());
  g.seconds(1.0);
  EXPECT_NEAR(at().y, risen, 0.05f) << "no gravity while flying";
  stick(0, 1);
  g.seconds(1.0);
  EXPECT_NEAR(at().x, 10.0f, 1.0f) << "flight speed";
  stick(0, 0);
  hold("Down", true);
  g.seconds(0.5);
  EXPECT_NEAR(at().y, risen - 2.5f, 0.5f);
  hold("Down", false);
  hero().Fly();
  g.seconds(2.0);
  EXPECT_TRUE(hero().grounded()) << "out of flight it falls back to the ground";
}

TEST_F(HeroBody, StandingOnABuildingCountsAsGrounded) {
  enemies_away();
  g.object("Hero").set_position({30, 2.5f, 30});
  g.seconds(1.0);
  EXPECT_TRUE(hero().grounded());
  EXPECT_NEAR(at().y, 2.0f, 0.05f);
}

// Its round bottom on a car roof's edge, the hero stands on it while the edge is under it well
// enough, and slides off to the street once only the far lip holds it; it never hangs in between,
// where it had neither ground controls nor a fall.
TEST_F(HeroBody, OnACarRoofsEdgeItStandsOrSlidesOff) {
  enemies_away();
  const struct {
    const char* name;
    float past_edge;  // metres from the roof's east edge to the hero's centre line
    float stands_at;
  } cases[] = {
      {"centre just past the edge: on the roof", 0.1f, 1.6f},
      {"only the round bottom on the lip: down on the street", 0.33f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.object("Hero").set_position({-29.0f + c.past_edge, 1.7f, -30});
    g.seconds(1.0);
    EXPECT_TRUE(hero().grounded());
    EXPECT_NEAR(at().y, c.stands_at, 0.1f);
  }
}

// Pressing into a car's side in mid-air (after a jump, or knocked up), the hero slides down it to
// the street instead of sticking to it.
TEST_F(HeroBody, PressingIntoACarsSideInTheAirItFallsToTheStreet) {
  enemies_away();
  g.object("Hero").set_position({-31.6f, 0.8f, -30});
  stick(0, 1);  // east, into the car
  g.seconds(1.0);
  EXPECT_TRUE(hero().grounded());
  EXPECT_NEAR(at().y, 0.0f, 0.1f);
  EXPECT_NEAR(at().x, -31.5f, 0.1f) << "against the car's side";
}

TEST_F(HeroBody, AttackTurnsToTheNearestLivingEnemyWithinReach) {
  g.seconds(0.1);
  hero().Attack();
  EXPECT_FLOAT_EQ(g.get<kit::EnemyAI>("Near").health, 80.0f) << "Near is 2.24 m away, Far 2.92 m";
  EXPECT_FLOAT_EQ(g.get<kit::EnemyAI>("Far").health, 100.0f);
  EXPECT_FLOAT_EQ(g.get<kit::EnemyAI>("Corpse").health, 0.0f) << "the dead are no target";
  const iron::Vec3 f = g.object("Hero").forward();
  EXPECT_GT(glm::dot(f, glm::normalize(iron::Vec3{-2, 0, 1})), 0.99f);
  hero().Attack();
  EXPECT_FLOAT_EQ(g.get<kit::EnemyAI>("Near").health, 80.0f) << "within the strike interval";
  g.object("Near").set_active(false);
  g.seconds(0.5);
  hero().Attack();
  EXPECT_FLOAT_EQ(g.get<kit::EnemyAI>("Far").health, 80.0f);
  g.object("Far").set_active(false);
  g.seconds(0.5);
  hero().Attack();
  EXPECT_FLOAT_EQ(g.get<kit::EnemyAI>("Distant").health, 100.0f) << "out of reach";
}

TEST_F(HeroBody, TheDeadDoNotMove) {
  enemies_away();
  g.seconds(0.3);
  hero().damage(100);
  ASSERT_TRUE(hero().dead());
  stick(0, 1);
  hero().Jump();
  hero().Fly();
  g.seconds(1.0);
  EXPECT_LT(glm::length(at()), 0.05f);
  EXPECT_FALSE(hero().flying());
}

}  // namespace
