// Where the twenty missions put things, in the shipped play scene: every enemy and objective stands
// where a hero can get to it (on the walkable mesh of a street or a roof, never inside a building
// or a car), and every mission starts at its own place in the city.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kits/character/enemy_ai.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/collider.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "support/shipped_scene.h"

namespace {

struct Solid {
  std::string name;
  iron::Vec3 low, high;
};

/// The boxes of the city's fixed solid colliders (buildings, parked cars; not the traffic, which
/// moves on): unturned boxes.
std::vector<Solid> fixed_solids(const iron::Scene& scene) {
  std::vector<Solid> out;
  for (auto& o : scene.objects()) {
    if (!o->active_in_hierarchy() || o->get<iron::RigidBody>() || o->get<iron::NavAgent>()) continue;
    auto* box = o->get<iron::BoxCollider>();
    if (!box || box->trigger) continue;
    const iron::Vec3 c = o->position() + box->center;
    out.push_back({o->name(), c - box->size * 0.5f, c + box->size * 0.5f});
  }
  return out;
}

/// What a mission places for the hero to reach: its enemies (also those a story, a zone or the
/// police bring in) and its objectives.
bool to_reach(const iron::SceneObject& o) {
  if (o.get<kit::EnemyAI>()) return true;
  for (const char* kind : {"Key", "Bottle", "Cage", "Prisoner", "EnemyCallIn", "PoliceZone", "HealthPickup"})
    if (o.name().rfind(kind, 0) == 0) return true;
  return false;
}

void collect(const iron::SceneObject& o, std::vector<const iron::SceneObject*>& out) {
  for (const iron::SceneObject* c : o.children()) {
    if (to_reach(*c)) out.push_back(c);
    else collect(*c, out);
  }
}

TEST(MissionLayout, EveryEnemyAndObjectiveStandsWhereTheHeroCanReachIt) {
  auto runtime = testing_support::start_shipped_scene(1);
  iron::Scene& scene = runtime->scene();
  runtime->navigation().build(scene);
  const std::vector<Solid> solids = fixed_solids(scene);
  ASSERT_GT(solids.size(), 16u) << "the buildings";
  for (int n = 1; n <= 20; ++n) {
    const iron::SceneObject* level = scene.find_any("Level" + std::to_string(n));
    ASSERT_NE(level, nullptr);
    std::vector<const iron::SceneObject*> placed;
    collect(*level, placed);
    EXPECT_GE(placed.size(), 4u) << "mission " << n;
    for (const iron::SceneObject* o : placed) {
      SCOPED_TRACE("mission " + std::to_string(n) + ": " + o->name());
      const iron::Vec3 p = o->position();
      for (const Solid& s : solids) {
        const bool inside = p.x > s.low.x - 0.5f && p.x < s.high.x + 0.5f && p.z > s.low.z - 0.5f &&
                            p.z < s.high.z + 0.5f && p.y + 0.1f > s.low.y && p.y < s.high.y - 0.1f;
        EXPECT_FALSE(inside) << "inside " << s.name;
      }
      // Standing on the walkable mesh of a street or a roof, or (zones, pickups) floating just above it.
      const auto walkable = runtime->navigation().nearest_point(p, 1.5f);
      ASSERT_TRUE(walkable.has_value()) << "off the walkable mesh at " << p.x << "," << p.y << "," << p.z;
      EXPECT_LE(walkable->y, p.y + 0.3f) << "the mesh here is above it";
      EXPECT_LE(p.y - walkable->y, 2.5f) << "the mesh here is far below it";
    }
  }
}

TEST(MissionLayout, EachMissionStartsAtItsOwnPlace) {
  auto runtime = testing_support::start_shipped_scene(1);
  std::set<std::pair<int, int>> starts;
  for (int n = 1; n <= 20; ++n) {
    const iron::SceneObject* start = runtime->scene().find_any("Level" + std::to_string(n) + "/StartPoint");
    ASSERT_NE(start, nullptr) << n;
    starts.insert({int(std::lround(start->position().x)), int(std::lround(start->position().z))});
  }
  EXPECT_EQ(starts.size(), 20u) << "no two missions start at the same place";
}

}  // namespace
