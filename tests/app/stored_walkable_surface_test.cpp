// Each shipped scene with agents loads its walkable surface from the file stored beside it; the
// stored one must be exactly what the scene's geometry makes, or play would differ from a build.
#include <gtest/gtest.h>

#include "platform/nav/nav_store.h"
#include "platform/nav/nav_world.h"
#include "platform/scene.h"
#include "support/shipped_scene.h"

namespace {

TEST(StoredWalkableSurface, EveryShippedSceneWithAgentsHasTheMeshItsGeometryMakes) {
  auto runtime = testing_support::start_shipped_scene(1, "MainMenu");
  int stored = 0;
  for (const std::string& name : runtime->build_order()) {
    SCOPED_TRACE(name);
    runtime->load_scene_now(name);
    if (!runtime->navigation().built()) continue;
    const iron::NavSoup soup = iron::gather_static_geometry(runtime->scene());
    const auto file = iron::stored_mesh_path(runtime->config().assets / "scenes" / (name + ".json"));
    const auto mesh = iron::read_stored_mesh(file, iron::geometry_key(soup, {}));
    ASSERT_TRUE(mesh.has_value()) << file << " is missing or was made from other geometry: run "
                                  << "`cmake --build build/dev --target navmesh` and commit it";
    EXPECT_EQ(*mesh, iron::bake_mesh(soup, {})) << file << " differs from what the geometry makes";
    ++stored;
  }
  EXPECT_GT(stored, 0) << "the play scene has agents";
}

}  // namespace
