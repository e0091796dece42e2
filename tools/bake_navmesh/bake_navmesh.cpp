// Stores the walkable surface of every scene with navigation agents beside its scene file, where
// loading the scene finds it. Run it after changing a scene's static geometry (the test of the
// stored surfaces says when):
//   cmake --build build/dev --target navmesh      (or: ironpolis_bake_navmesh [ASSETS])
#include <filesystem>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "platform/device.h"
#include "platform/nav/nav_store.h"
#include "platform/nav/nav_world.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"

int main(int argc, char** argv) {
  CLI::App app{"Stores the walkable surface of each scene beside its file."};
  std::filesystem::path assets = IRONPOLIS_ASSET_DIR;
  app.add_option("assets", assets, "Folder holding scenes/ (default: the source tree's assets)");
  CLI11_PARSE(app, argc, argv);
  try {
    iron::RuntimeConfig config;
    config.assets = assets;
    iron::Runtime runtime(config, std::make_unique<iron::MemorySettingsStore>(),
                          std::make_unique<iron::RecordingDevice>());
    for (const std::string& name : runtime.build_order()) {
      runtime.load_scene_now(name);
      if (!runtime.navigation().built()) continue;  // no agents, or nothing walkable
      const iron::NavSoup soup = iron::gather_static_geometry(runtime.scene());
      const iron::NavBuildSettings settings;
      const auto file = iron::stored_mesh_path(assets / "scenes" / (name + ".json"));
      const iron::NavMeshData mesh = iron::bake_mesh(soup, settings);
      if (!iron::write_stored_mesh(file, iron::geometry_key(soup, settings), mesh)) {
        std::cerr << "ironpolis_bake_navmesh: cannot write " << file << "\n";
        return 1;
      }
      std::cout << file.string() << ": " << mesh.size() << " bytes\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "ironpolis_bake_navmesh: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
