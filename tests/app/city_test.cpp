// The city of the shipped play scene: the per-hero lists, the missions' zones, and traffic that
// actually runs on the navigation mesh.
#include <gtest/gtest.h>

#include <set>

#include "combat/HeroCamera.h"
#include "combat/Patrolligpoints.h"
#include "combat/Power_Handler.h"
#include "combat/detection.h"
#include "combat/transform_control.h"
#include "mission/vGameController.h"
#include "platform/nav/nav_world.h"
#include "platform/runtime.h"
#include "support/shipped_scene.h"

namespace {

std::unique_ptr<iron::Runtime> play(int mission) { return testing_support::start_shipped_scene(mission); }

// Looks up by find_any, which also reaches inactive objects such as the police groups below.
template <class T>
T& the(iron::Runtime& r, const char* object) {
  iron::SceneObject* o = r.scene().find_any(object);
  EXPECT_NE(o, nullptr) << object;
  return *o->get<T>();
}

// The lists run in parallel, with index i standing for the same hero in each, so they all need the
// same length.
TEST(City, EveryPerHeroListHoldsTheNineHeroes) {
  auto r = play(1);
  const auto& forms = the<game::transform_control>(*r, "PlayerForms");
  const std::vector<std::pair<const char*, std::size_t>> lists = {
      {"Players", the<game::vGameController>(*r, "GameController").Players.size()},
      {"Hero_List", forms.Hero_List.size()},
      {"car_List", forms.car_List.size()},
      {"Fire_points", forms.Fire_points.size()},
      {"camera transformer", the<game::HeroCamera>(*r, "HeroCamera").transformer.size()},
      {"power transformer", the<game::Power_Handler>(*r, "PlayerForms").transformer.size()},
  };
  for (auto& [name, size] : lists) EXPECT_EQ(size, 9u) << name;
  const auto& camera = the<game::HeroCamera>(*r, "HeroCamera");
  for (std::size_t i = 0; i < 9; ++i) {
    // Equal lengths are not enough: the camera's entry must be the very object that the forms list
    // holds for that hero.
    EXPECT_EQ(forms.Hero_List[i].get(), camera.transformer[i].get()) << i;
    EXPECT_EQ(bool(forms.Fire_points[i]), i == 8) << "only the ninth hero's car, the tank, fires: " << i;
  }
  EXPECT_NE(r->scene().find_any("HeroCar9/Turret"), nullptr) << "the tank's aiming marker";
  EXPECT_EQ(r->scene().find_any("HeroCar9/Turret")->tag(), "tank_direction");
}

TEST(City, MissionZones) {
  auto r = play(1);
  int bottles = 0, call_ins = 0, police = 0;
  for (int n = 1; n <= 20; ++n) {
    const std::string m = std::to_string(n);
    // Compared in both directions, so a key in a mission outside these four fails just like a
    // missing one.
    const bool key = n == 2 || n == 7 || n == 14 || n == 20;
    EXPECT_EQ(r->scene().find_any("Level" + m + "/Key" + m) != nullptr, key) << "mission " << n;
    // Counts missions, not bottles: a first bottle adds one and requires a second beside it.
    if (r->scene().find_any("Level" + m + "/Bottle1_" + m)) {
      ++bottles;
      EXPECT_NE(r->scene().find_any("Level" + m + "/Bottle2_" + m), nullptr);
    }
    // The comparison adds 1 for a mission that has the zone and 0 for one that has not.
    call_ins += r->scene().find_any("Level" + m + "/EnemyCallIn" + m) != nullptr;
    if (r->scene().find_any("Level" + m + "/PoliceZone" + m)) {
      ++police;
      iron::SceneObject* group = r->scene().find_any("Level" + m + "/Police" + m);
      ASSERT_NE(group, nullptr);
      // The group is in the scene from the start but switched off, and it needs members for
      // switching it on to matter.
      EXPECT_FALSE(group->active_self());
      EXPECT_FALSE(group->children().empty());
    }
  }
  EXPECT_GE(bottles, 3);
  EXPECT_GE(call_ins, 3);
  EXPECT_GE(police, 3);
}

TEST(City, TrafficAndWalkersMoveOnTheStreets) {
  auto r = play(1);
  std::vector<std::pair<iron::SceneObject*, iron::Vec3>> movers;
  std::set<int> numbers;
  for (auto& o : r->scene().objects()) {
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    if (o->name().rfind("StreetCar", 0) == 0 || o->name().rfind("Walker", 0) == 0) {
      ASSERT_NE(o->get<game::Patrolligpoints>(), nullptr) << o->name();
      movers.push_back({o.get(), o->position()});
    }
    // A set ignores repeats, so cars may share a number, but each of 1 to 7 must occur and no
    // other may.
    if (auto* d = o->get<game::detection>()) numbers.insert(d->car_No);
  }
  EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  ASSERT_GE(movers.size(), 13u);
  // 600 frames of 1/60 s, ten seconds of game time.
  for (int i = 0; i < 60 * 10; ++i) r->run_frame(1.0 / 60);
  // A mesh without polygons would explain the standstills below, so it is checked first.
  EXPECT_GT(r->navigation().polygon_count(), 0);
  // Straight-line distance from the starting point, so jitter on the spot does not pass for
  // movement.
  for (auto& [o, from] : movers) EXPECT_GT(glm::distance(o->position(), from), 5.0f) << o->name() << " stood still";
}

}  // namespace
