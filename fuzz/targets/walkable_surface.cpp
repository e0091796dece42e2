#include <fstream>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_store.h"
#include "platform/nav/nav_world.h"
#include "platform/scene.h"
#include "targets/check.h"
#include "support/test_game.h"
#include "targets/targets.h"

namespace fuzz {

namespace {

// A floor with a wall and two walkers, so that a mesh taken in is searched and walked.
constexpr const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 16]}]},
  {"name": "Walker", "position": [-10, 0, 0], "components": [{"type": "NavAgent", "speed": 4}]},
  {"name": "Other", "position": [10, 0, 5], "components": [{"type": "NavAgent", "speed": 4}]}
]})";

// The key of the yard's geometry, which the stored file must carry to be taken at all.
std::uint64_t yard_key() {
  static const std::uint64_t key = [] {
    testing_support::TestGame game({{"Yard", kYard}});
    return iron::geometry_key(iron::gather_static_geometry(game.scene()), {});
  }();
  return key;
}

}  // namespace

void walkable_surface(std::string_view bytes) {
  const iron::NavMeshData data(bytes.begin(), bytes.end());
  const std::string file = iron::stored_mesh_bytes(yard_key(), data);
  const bool sound = iron::parse_stored_mesh(file, yard_key()).has_value();
  // Read as the game reads it: from beside the scene, as the scene loads.
  testing_support::TestGame game({{"Empty", R"({"objects": []})"}, {"Yard", kYard}});
  std::ofstream(game.runtime().config().assets / "scenes" / "Yard.navmesh", std::ios::binary) << file;
  game.runtime().load_scene_now("Yard");
  iron::NavWorld& navigation = game.runtime().navigation();
  FUZZ_CHECK(navigation.built());
  if (!sound) FUZZ_CHECK(navigation.polygon_count() > 0);  // built from the scene instead
  game.get<iron::NavAgent>("Walker").set_destination({10, 0, 5});
  game.get<iron::NavAgent>("Other").set_destination({-10, 0, -5});
  game.frames(30);
  (void)navigation.nearest_point({3, 0, 3});
}

}  // namespace fuzz
