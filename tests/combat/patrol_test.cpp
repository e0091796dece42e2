// Routes on the navigation mesh: random re-targeting, one sequenced pass that parks, a scene
// starting index, the strict arrival radius, the Stop flag; and the one-shot police zone.
#include <gtest/gtest.h>

#include <set>

#include "combat/Patrolligpoints.h"
#include "kits/character/rotator.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "support/test_game.h"

namespace {

using game::Patrolligpoints;
using testing_support::TestGame;

// Sends a car round a square yard of four waypoints and checks the route component together with
// the navigation agent it steers, then checks a trigger zone that wakes a hidden object once. The
// route scene is built as text, with extra component fields and an optional floor, and a helper
// turns it into a running game. Each test then steps frames by hand and reads the waypoint index,
// the agent's speed and stop state, and the car's position. The zone test uses a scene of its own
// and moves bodies in and out of the box directly.
std::string yard(const std::string& patrol_fields, bool floor = true) {
  // The extra fields land right after "StoppingDistance": 2, so a non-empty string must begin with
  // a comma or the text is not valid JSON.
  return std::string(R"({"objects": [)") +
         (floor ? R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},)" : "") +
         R"({"name": "P0", "position": [-15, 0, -15]}, {"name": "P1", "position": [15, 0, -15]},
  {"name": "P2", "position": [15, 0, 15]}, {"name": "P3", "position": [-15, 0, 15]},
  {"name": "Car", "position": [-12, 0, -15], "components": [{"type": "NavAgent", "speed": 6, "acceleration": 30},
     {"type": "Patrolligpoints", "waypoints": ["P0", "P1", "P2", "P3"], "speed": 8, "StoppingDistance": 2)" +
         patrol_fields + R"(}],
   "children": [{"name": "Wheel", "components": [{"type": "Rotator"}]}]}]})";
}

struct Route {
  // Empty until start() runs, and the accessors below dereference it, so start() must come first.
  std::unique_ptr<TestGame> g;
  void start(const std::string& fields, bool floor = true) {
    g = std::make_unique<TestGame>(testing_support::SceneTexts{{"Yard", yard(fields, floor)}});
  }
  Patrolligpoints& patrol() { return g->get<Patrolligpoints>("Car"); }
  iron::NavAgent& agent() { return g->get<iron::NavAgent>("Car"); }
  float to(const char* p) { return glm::distance(g->object("Car").position(), g->object(p).position()); }
};

TEST(Patrols, ASequencedPassVisitsInOrderThenParks) {
  const struct {
    const char* name;
    const char* fields;
    std::vector<int> visits;
  } cases[] = {
      {"from the first waypoint", R"(, "sequenced": true)", {0, 1, 2, 3}},
      {"from the scene's index 2", R"(, "sequenced": true, "number": 2)", {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Route r;
    r.start(c.fields);
    std::vector<int> visits;
    // 2400 frames are 40 s. The car has 3 units to P0 and then three sides of 30, 93 units in all,
    // which takes about 12 s at speed 8, so there is ample time to park and to show that it stays
    // parked.
    for (int i = 0; i < 60 * 40; ++i) {
      // Reads the index before the frame runs, so the starting waypoint is recorded too, and only
      // on a change: 0, 0, 1, 1 becomes 0, 1.
      if (visits.empty() || visits.back() != r.patrol().number) visits.push_back(r.patrol().number);
      r.g->frames(1);
    }
    std::vector<int> want = c.visits;
    want.push_back(0);  // parked, the index wrapped to the first waypoint
    EXPECT_EQ(visits, want);
    EXPECT_TRUE(r.agent().stopped());
    EXPECT_LT(r.to("P3"), 2.0f) << "parked at the last waypoint";
    EXPECT_FALSE(r.g->get<kit::Rotator>("Car/Wheel").enabled()) << "its rotating parts stilled";
    EXPECT_FLOAT_EQ(r.agent().speed, 8.0f) << "the route's speed, not the agent's own";
  }
}

TEST(Patrols, RandomModeKeepsDrawingNewTargets) {
  Route r;
  r.start("");
  std::multiset<int> targets;
  int last = -1;
  int arrivals = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    r.g->frames(1);
    // Without a destination the index does not yet mean a chosen target. The starting value -1
    // matches no waypoint, so the first target is counted.
    if (r.agent().destination() && r.patrol().number != last) {
      last = r.patrol().number;
      targets.insert(last);
    }
    // Arrival under 2 moves the index on, so the car is caught on its way in. Between 2.5 and 2 it
    // covers about 0.13 a frame at speed 8, which leaves a few frames to count.
    if (r.to(("P" + std::to_string(r.patrol().number)).c_str()) < 2.5f) ++arrivals;
  }
  EXPECT_FALSE(r.agent().stopped()) << "a random tour never parks";
  EXPECT_GE(std::set<int>(targets.begin(), targets.end()).size(), 3u) << "it goes round the yard";
  EXPECT_GT(arrivals, 0);
}

TEST(Patrols, ArrivalIsStrictlyCloserThanTheStoppingDistance) {
  // No floor: no mesh, so the body stays where it is put and only the arrival test acts.
  const struct {
    const char* name;
    const char* fields;
    float gap;
    bool retargets;
  } cases[] = {
      {"random at exactly 2", "", 2.0f, false},
      {"random just inside", "", 1.99f, true},
      {"sequenced at exactly 2", R"(, "sequenced": true)", 2.0f, false},
      {"sequenced just inside", R"(, "sequenced": true)", 1.99f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Route r;
    r.start(c.fields, false);
    // Lets the route choose its first target. The car starts 3 units from P0, outside the radius
    // of 2, so this frame cannot count as an arrival.
    r.g->frames(1);
    const int target = r.patrol().number;
    const iron::Vec3 p = r.g->object("P" + std::to_string(target)).position();
    // The waypoints lie at 15 or -15, so adding 2 gives 17 or -13 with no rounding and the
    // boundary row tests a distance of exactly 2.
    r.g->object("Car").set_position(p + iron::Vec3(c.gap, 0, 0));
    // The index drawn in random mode cannot be predicted, so the speed is the witness: it stays 99
    // without a new target and reads 8 after one.
    r.agent().set_speed(99);  // a new target sets the route's speed again
    r.g->frames(1);
    EXPECT_EQ(r.agent().speed == 8.0f, c.retargets);
    // True for the rows with extra fields, the sequenced ones, where the next index is known.
    if (c.fields[0]) {
      EXPECT_EQ(r.patrol().number, c.retargets ? target + 1 : target);
    }
  }
}

TEST(Patrols, StopHoldsTheBodyAndIsNotUndoneByTheRoute) {
  Route r;
  r.start(R"(, "sequenced": true)");
  r.g->seconds(0.5);
  r.patrol().Stop = true;
  r.g->frames(1);
  // Taken one frame after the flag is set, so the car's last movement before the stop took hold is
  // not counted.
  const iron::Vec3 held = r.g->object("Car").position();
  r.g->seconds(2.0);
  EXPECT_LT(glm::distance(r.g->object("Car").position(), held), 0.01f);
  // Clearing the flag alone must not set the car moving again.
  r.patrol().Stop = false;
  r.g->seconds(2.0);
  EXPECT_LT(glm::distance(r.g->object("Car").position(), held), 0.01f) << "not resumed by the route";
}

// The zone reaches from -2 to 2 on each axis and the three bodies start 20 away, so none touches
// it at first. They differ in tag, and being kinematic they stay where the test puts them.
const char* kPoliceZone = R"({"objects": [
  {"name": "Zone", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "trigger": true, "size": [4, 4, 4]},
     {"type": "police_active", "Police_Man_Enemies": "Police"}]},
  {"name": "Police", "active": false},
  {"name": "Hero", "tag": "Player", "position": [20, 0, 0], "components": [{"type": "SphereCollider"},
     {"type": "RigidBody", "kinematic": true}]},
  {"name": "Enemy", "tag": "Enemy", "position": [-20, 0, 0], "components": [{"type": "SphereCollider"},
     {"type": "RigidBody", "kinematic": true}]},
  {"name": "Thrown", "tag": "E_Plane", "position": [0, 0, 20], "components": [{"type": "SphereCollider"},
     {"type": "RigidBody", "kinematic": true}]}
]})";

TEST(PoliceZone, FiresOnceForTheHeroOnly) {
  TestGame g({{"Street", kPoliceZone}});
  g.frames(2, 0.02);
  // These bodies are left in the zone, so the hero later enters one that is already occupied.
  for (const char* other : {"Enemy", "Thrown"}) {
    g.object(other).set_position({0, 0, 0});
    g.frames(2, 0.02);
    EXPECT_FALSE(g.object("Police").active_self()) << other;
  }
  g.object("Hero").set_position({0, 0, 0});
  g.frames(2, 0.02);
  EXPECT_TRUE(g.object("Police").active_self());
  EXPECT_FALSE(g.get<iron::BoxCollider>("Zone").enabled());
  // Hides the object again and takes the hero out before bringing him back, so a second firing
  // would show up as the object becoming active.
  g.object("Police").set_active(false);
  g.object("Hero").set_position({20, 0, 0});
  g.frames(2, 0.02);
  g.object("Hero").set_position({0, 0, 0});
  g.frames(2, 0.02);
  EXPECT_FALSE(g.object("Police").active_self()) << "the second entry does nothing";
}

}  // namespace
