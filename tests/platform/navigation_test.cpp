// The navigation mesh built from the scene's static colliders, and agents of the crowd on it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_store.h"
#include "platform/nav/nav_world.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// A 40 × 40 floor with a wall across the middle (x = 0, z from -8 to 8); a raised static block
// and a block with a rigid body stand in a corner.
const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 16]}]},
  {"name": "Roof", "position": [14, 0.5, 14], "components": [{"type": "BoxCollider", "size": [6, 1, 6]}]},
  {"name": "Crate", "position": [-14, 0.5, 14], "components": [{"type": "BoxCollider", "size": [6, 1, 6]},
     {"type": "RigidBody", "kinematic": true}]},
  {"name": "Walker", "position": [-10, 0, 0], "components": [{"type": "NavAgent", "speed": 4, "acceleration": 20}]},
  {"name": "Other", "position": [-10, 0, -15], "components": [{"type": "NavAgent", "speed": 4, "acceleration": 20}]}
]})";

// Each test gets its own fixture and so a fresh yard. The floor is 1 thick and centred at y =
// -0.5, which puts its top at y = 0; distances between agents and places leave height out.
struct Yard : ::testing::Test {
  TestGame g{{{"Yard", kYard}}};
  iron::NavAgent& walker() { return g.get<iron::NavAgent>("Walker"); }
  iron::Vec3 at(const char* name) { return g.object(name).position(); }
  float flat_distance(iron::Vec3 a, iron::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(Yard, TheMeshCoversStaticGeometryOnly) {
  g.frames(2);  // the first physics step
  iron::NavWorld& nav = g.runtime().navigation();
  ASSERT_TRUE(nav.built()) << "the first step of an agent builds the mesh";
  EXPECT_GT(nav.polygon_count(), 0);
  const auto roof = nav.nearest_point({14, 1.2f, 14}, 0.5f);
  ASSERT_TRUE(roof.has_value());
  EXPECT_NEAR(roof->y, 1.0f, 0.3f) << "a static block's top is walkable";
  // Asked exactly as for the roof, with the body's top also at y = 1. The floor expected instead
  // lies 1.2 below the asked point, more than the 0.5 passed, so that number is no limit on the
  // straight distance.
  const auto crate = nav.nearest_point({-14, 1.2f, 14}, 0.5f);
  ASSERT_TRUE(crate.has_value());
  EXPECT_NEAR(crate->y, 0.0f, 0.3f) << "a body's top is not on the mesh, only the floor under it";
  // The point is inside the wall, at half its height, and 0.3 to either side is still within its
  // half thickness of 0.5.
  EXPECT_FALSE(nav.nearest_point({0, 2, 0}, 0.3f).has_value()) << "the wall is not walkable";
}

TEST_F(Yard, AnAgentWalksAroundTheWallToItsDestination) {
  walker().set_destination({10, 0, 0});
  float closest_inside = 1e9f;
  // The way round the wall's end is about 2 × √(10² + 8²) = 25.6 long, some 6.4 s at speed 4, so
  // 15 s leaves ample time.
  for (int i = 0; i < 60 * 15; ++i) {
    g.frames(1);
    const iron::Vec3 p = at("Walker");
    // While the agent is level with the wall this is how far it is inside the wall's end: z = 8.6
    // gives -0.6, beyond it. An agent that never gets there leaves the huge start value, and the
    // check below fails.
    if (std::abs(p.x) < 0.5f) closest_inside = std::min(closest_inside, 8.0f - std::abs(p.z));
  }
  EXPECT_LT(flat_distance(at("Walker"), {10, 0, 0}), 1.0f);
  EXPECT_LT(closest_inside, 0.0f) << "it crossed x = 0 beyond the wall's end, not through it";
}

TEST_F(Yard, SpeedSetsHowFarItGets) {
  for (float speed : {1.0f, 3.0f}) {
    SCOPED_TRACE(speed);
    // Both rounds use the same agent, so it is put back at its start and given a frame to take up
    // its place before the next speed is set. At z = -15 the wall, which ends at -8, is not in the
    // way.
    g.object("Other").set_position({-10, 0, -15});
    g.frames(1);
    auto& agent = g.get<iron::NavAgent>("Other");
    agent.set_speed(speed);
    agent.set_destination({10, 0, -15});
    g.seconds(2.0);
    const float covered = at("Other").x + 10;
    // The slack covers getting up to speed. At speed 3 the agent should cover 6 ± 1.25, well short
    // of its destination 20 away, so arriving does not shorten the measure.
    EXPECT_NEAR(covered, 2 * speed, 0.35f * speed + 0.2f);
  }
}

TEST_F(Yard, AStoppedAgentStaysHaltedUntilResumed) {
  walker().set_destination({-10, 0, 15});
  g.seconds(1.0);
  walker().stop();
  g.frames(1);
  const iron::Vec3 halted = at("Walker");
  // The new destination lies the opposite way from the first, so the direction taken after
  // resume() tells which of the two was kept.
  walker().set_destination({-10, 0, -15});
  g.seconds(2.0);
  EXPECT_LT(flat_distance(at("Walker"), halted), 0.01f) << "a new destination does not move a stopped agent";
  EXPECT_TRUE(walker().stopped());
  walker().resume();
  g.seconds(2.0);
  EXPECT_LT(at("Walker").z, halted.z - 3.0f) << "resumed towards the last destination";
}

TEST_F(Yard, MovedOrDeactivatedAgentsLeaveAndRejoinTheCrowd) {
  walker().set_destination({-10, 0, 15});
  g.seconds(0.5);
  g.object("Walker").set_position({-15, 0, -15});
  g.frames(1);
  EXPECT_LT(flat_distance(at("Walker"), {-15, 0, -15}), 0.5f) << "a teleport is kept, not undone";
  g.object("Walker").set_active(false);
  g.seconds(1.0);
  EXPECT_LT(flat_distance(at("Walker"), {-15, 0, -15}), 0.5f) << "an inactive agent does not move";
  g.object("Walker").set_active(true);
  g.seconds(3.0);
  // No destination is set again after the move. At speed 4 three seconds bring it at most 12
  // along, from z = -15 to about -3, so -5 leaves room for speeding up.
  EXPECT_GT(at("Walker").z, -5.0f) << "back in the crowd, still heading for its destination";
}

TEST_F(Yard, AWalkingAgentAdvancesEveryStepNeverFasterThanItsSpeed) {
  // The crowd steers less often than physics steps; between its plans the agent must still move
  // on each step, by no more than its speed allows, and face where it goes.
  constexpr double kStep = 0.02;  // one physics step per frame
  walker().set_destination({-10, 0, 15});
  // 25 steps of 0.02 s are half a second; at acceleration 20 the speed of 4 is reached after 0.2
  // s.
  g.frames(25, kStep);  // up to speed
  iron::Vec3 last = at("Walker");
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE(i);
    g.frames(1, kStep);
    const float moved = flat_distance(at("Walker"), last);
    // A full step is 4 × 0.02 = 0.08, so each must lie between 0.04 and 0.084. An agent moved only
    // when the crowd plans would stand still on some steps and jump on others.
    EXPECT_GT(moved, 0.5f * 4 * kStep);
    EXPECT_LT(moved, 1.05f * 4 * kStep);
    const iron::Vec3 facing = g.object("Walker").rotation() * iron::Vec3(0, 0, 1);
    EXPECT_GT(facing.z, 0.95f) << "faces +z, its way";
    last = at("Walker");
  }
}

TEST_F(Yard, AnAgentMovedByHandStaysWhereItWasPutAtAnyStep) {
  walker().set_destination({-10, 0, 15});
  // The crowd plans less often than physics steps, so moving the agent after one, two and three
  // steps meets different moments between two plans. The 0.2 allowed below leaves room for the
  // step of 0.08 it may take from its new place.
  for (int steps_before = 1; steps_before <= 3; ++steps_before) {
    SCOPED_TRACE(steps_before);
    g.frames(steps_before, 0.02);
    g.object("Walker").set_position({-15, 0, -15});
    g.frames(1, 0.02);
    EXPECT_LT(flat_distance(at("Walker"), {-15, 0, -15}), 0.2f) << "not put back on its old way";
  }
}

TEST(Navigation, ASceneLoadRebuildsTheMesh) {
  TestGame g({{"Yard", kYard}, {"Empty", R"({"objects": [{"name": "Lone", "components": [{"type": "NavAgent"}]}]})"}});
  g.frames(2);
  ASSERT_TRUE(g.runtime().navigation().built());
  g.runtime().load_scene("Empty");
  g.frames(2);
  EXPECT_FALSE(g.runtime().navigation().built()) << "no static geometry in the new scene: no mesh";
}

TEST(Navigation, ABackgroundBuildHoldsAgentsStillUntilTheMeshIsThere) {
  TestGame g({{"Start", R"({"objects": []})"}, {"Yard", kYard}});
  iron::NavWorld& nav = g.runtime().navigation();
  // Set before the yard is loaded, since that load starts the build. The empty first scene leaves
  // no mesh the agent could already use.
  nav.set_background_builds(true);
  g.runtime().load_scene_now("Yard");
  // Given before there is a mesh; the agent has to remember it and set off by itself once the mesh
  // arrives, as the last check shows.
  g.get<iron::NavAgent>("Walker").set_destination({-10, 0, 10});
  // Frames go on meanwhile, as fast as they come; the worker takes what it takes.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int frame = 1; !nav.built() && std::chrono::steady_clock::now() < give_up; ++frame) {
    g.frames(1);
    // Asked again because the mesh may arrive during this very frame, and then the agent is free
    // to move in it.
    if (!nav.built()) {
      EXPECT_EQ(g.object("Walker").position(), iron::Vec3(-10, 0, 0)) << "moved without a mesh, frame " << frame;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(nav.built());
  g.frames(60 * 5);
  EXPECT_LT(std::hypot(g.object("Walker").position().x + 10, g.object("Walker").position().z - 10), 1.0f);
}

TEST(Navigation, ReloadingTheSameGeometryGivesTheSameMesh) {
  // The mesh made at the first load is kept and used again (a mission restarted through the
  // loading screen); it must come back whole.
  TestGame g({{"Yard", kYard}, {"Loading", R"({"objects": []})"}});
  iron::NavWorld& nav = g.runtime().navigation();
  const int polygons = nav.polygon_count();
  ASSERT_GT(polygons, 0) << "made while the scene loaded";
  // Going through a scene without colliders takes the yard's mesh out of use, so the second load
  // has to bring it back.
  for (const char* scene : {"Loading", "Yard"}) {
    g.runtime().load_scene_now(scene);
    g.frames(2);
  }
  EXPECT_EQ(nav.polygon_count(), polygons);
  const auto roof = nav.nearest_point({14, 1.2f, 14}, 0.5f);
  ASSERT_TRUE(roof.has_value());
  EXPECT_NEAR(roof->y, 1.0f, 0.3f);
}

// The yard with one more static block, in the corner that is plain floor in the yard.
std::string blocked_yard() {
  std::string yard = kYard;
  // Put in front of the walker's entry with its own trailing comma, so the list stays valid JSON.
  yard.insert(yard.find("{\"name\": \"Walker\""),
              R"({"name": "Block", "position": [-14, 0.5, -14], "components": [{"type": "BoxCollider", "size": [6, 1, 6]}]},
  )");
  return yard;
}

TEST(Navigation, ALoadTakesTheStoredMeshOnlyWhenItWasMadeFromTheSceneAsItIs) {
  // The stored file holds the blocked yard's mesh: where it is taken, the yard's plain corner has
  // the block's top on it.
  using Edit = std::function<void(std::string&)>;
  const struct Case {
    const char* what;
    bool made_from_this_yard;
    Edit edit;
    bool taken;
  } cases[] = {
      {"made from this geometry", true, [](std::string&) {}, true},
      {"made from other geometry", false, [](std::string&) {}, false},
      {"cut short", true, [](std::string& f) { f.resize(f.size() - 100); }, false},
      {"a byte of the mesh changed", true, [](std::string& f) { f[f.size() / 2] ^= 0x10; }, false},
      {"not a mesh at all", true, [](std::string& f) { f = "{\"objects\": []}"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame g({{"Blocked", blocked_yard()}, {"Yard", kYard}});
    // The geometry is read from the scene loaded at the moment, so each yard's has to be gathered
    // while that yard is the current one.
    const iron::NavSoup blocked_soup = iron::gather_static_geometry(g.scene());
    g.runtime().load_scene_now("Yard");
    const iron::NavSoup yard_soup = iron::gather_static_geometry(g.scene());
    const auto file = g.runtime().config().assets / "scenes" / "Yard.navmesh";
    // The mesh is the blocked yard's in every case; only the key changes. Under the plain yard's
    // key the file passes for the yard's own, and the block's top at y = 1 then shows that it was
    // used.
    ASSERT_TRUE(iron::write_stored_mesh(file, iron::geometry_key(c.made_from_this_yard ? yard_soup : blocked_soup, {}),
                                        iron::bake_mesh(blocked_soup, {})));
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    c.edit(bytes);
    // The stream is a temporary, closed at the end of this statement, so the edited bytes are in
    // the file before the scenes are loaded.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    g.runtime().load_scene_now("Blocked");  // the blocked yard's mesh is the last one made
    // The yard's own mesh was made by the earlier load and could be used again from memory; with
    // the blocked yard loaded in between, this load has to turn to the file.
    g.runtime().load_scene_now("Yard");
    const auto corner = g.runtime().navigation().nearest_point({-14, 1.2f, -14}, 0.5f);
    ASSERT_TRUE(corner.has_value());
    // A stored mesh that is taken gives the block's top at 1; one that is refused is replaced by a
    // mesh built from the scene, with plain floor at 0. A bad file thus never leaves the scene
    // without a mesh.
    EXPECT_NEAR(corner->y, c.taken ? 1.0f : 0.0f, 0.3f);
  }
}

}  // namespace

