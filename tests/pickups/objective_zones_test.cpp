// The one-shot zones of the missions: key, bottles, enemy call-in. Each reacts to the hero only,
// acts once and removes itself.
#include <gtest/gtest.h>

#include "mission/vGameController.h"
#include "pickups/bottle_1.h"
#include "pickups/bottle_2.h"
#include "pickups/key_check.h"
#include "pickups/map_get.h"
#include "platform/physics/collider.h"
#include "shared/attempt.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// Checks each zone against the same table twice, once with colliders that must be ignored and once
// with the hero, by calling the trigger handlers directly. A last test lets physics find the
// contacts instead. The zones all sit at the origin and everyone else waits 30 units away, so no
// contact happens before a test wants it.
const char* kZones = R"({"objects": [
  {"name": "Key", "components": [{"type": "SphereCollider", "trigger": true}, {"type": "key_check"}]},
  {"name": "Bottle1", "components": [{"type": "SphereCollider", "trigger": true}, {"type": "bottle_1", "power1": "Power1"}]},
  {"name": "Bottle2", "components": [{"type": "SphereCollider", "trigger": true}, {"type": "bottle_2", "power2": "Power2"}]},
  {"name": "CallIn", "components": [{"type": "SphereCollider", "trigger": true}, {"type": "map_get", "New_Enemies": "Wave"}]},
  {"name": "Power1", "active": false}, {"name": "Power2", "active": false}, {"name": "Wave", "active": false},
  {"name": "Hero", "tag": "Player", "position": [0, 0, -30], "components": [{"type": "SphereCollider"},
     {"type": "RigidBody", "kinematic": true}]},
  {"name": "Enemy", "tag": "Enemy", "position": [0, 0, -30], "components": [{"type": "SphereCollider"}]},
  {"name": "Thrown", "tag": "E_Plane", "position": [0, 0, -30], "components": [{"type": "SphereCollider"}]}
]})";

struct Zone {
  const char* name;
  const char* target;  // what the zone activates; nullptr for the key
  // Frames after the touch until the zone is gone: with 1 it is missing after the next frame, with
  // 2 it survives one frame more.
  int frames_to_vanish;
};

const Zone kAll[] = {{"Key", nullptr, 1}, {"Bottle1", "Power1", 2}, {"Bottle2", "Power2", 2}, {"CallIn", "Wave", 1}};

void touch(TestGame& g, const char* zone, const char* by) {
  // Calls every component on the zone, so the helper need not know which type holds the handler.
  for (auto& c : g.object(zone).components()) c->on_trigger_enter(g.get<iron::SphereCollider>(by));
}

bool acted(TestGame& g, const Zone& z) {
  // Looks at the effect and not at the zone, so it still works after the zone has removed itself.
  return z.target ? g.object(z.target).active_self() : game::attempt(g.runtime()).key;
}

TEST(ObjectiveZones, OthersChangeNothing) {
  for (const Zone& z : kAll) {
    SCOPED_TRACE(z.name);
    TestGame g({{"City", kZones}});
    g.frames(1);
    for (const char* other : {"Enemy", "Thrown"}) touch(g, z.name, other);
    // Longer than the slowest zone's two frames, so a wrongly triggered one would be gone by now.
    g.frames(3);
    EXPECT_FALSE(acted(g, z));
    EXPECT_NE(g.scene().find(z.name), nullptr) << "the zone stays";
  }
}

TEST(ObjectiveZones, TheHeroTriggersOnceAndTheZoneGoes) {
  for (const Zone& z : kAll) {
    SCOPED_TRACE(z.name);
    TestGame g({{"City", kZones}});
    g.frames(1);
    touch(g, z.name, "Hero");
    // Checked before any frame runs: the effect is immediate and only the removal waits.
    EXPECT_TRUE(acted(g, z));
    // For the key and the call-in this is zero frames, so the zone is looked up right after the
    // touch; for the bottles it is one frame of 5 ms.
    g.frames(z.frames_to_vanish - 1, 0.005);
    EXPECT_NE(g.scene().find(z.name), nullptr) << "not before its time";
    g.frames(1, 0.005);
    EXPECT_EQ(g.scene().find(z.name), nullptr);
  }
}

TEST(ObjectiveZones, ZonesMeetTheHeroThroughPhysics) {
  TestGame g({{"City", kZones}});
  g.frames(2, 0.02);
  // One move puts the hero in all four overlapping zones, so none may keep another from acting.
  g.object("Hero").set_position({0, 0, 0});
  g.frames(3, 0.02);
  for (const Zone& z : kAll) {
    EXPECT_TRUE(acted(g, z)) << z.name;
    EXPECT_EQ(g.scene().find(z.name), nullptr) << z.name;
  }
}

}  // namespace
