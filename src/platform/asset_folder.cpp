#include "platform/asset_folder.h"

#include <system_error>

namespace iron {

namespace fs = std::filesystem;

std::vector<fs::path> asset_folder_candidates() {
#ifdef __EMSCRIPTEN__
  // A page's assets are its preloaded bundle, put at one place of its file system.
  return {"/assets"};
#else
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path folder = executable.parent_path();
  // The build passes the data folder as seen from the binary's folder, e.g. "../share/games/ironpolis".
  return {(folder / IRONPOLIS_DATA_FROM_BINARY).lexically_normal(), folder / "assets"};
#endif
}

fs::path find_asset_folder() {
  for (const fs::path& candidate : asset_folder_candidates()) {
    std::error_code error;
    if (fs::is_regular_file(candidate / "scenes" / "build.json", error)) return candidate;
  }
  return {};
}

}  // namespace iron
