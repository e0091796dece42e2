// Where the game's assets are: found from the executable's own place, so an installed, unpacked or
// copied game runs from any working folder.
#pragma once

#include <filesystem>
#include <vector>

namespace iron {

/// The folders looked in, in order: the installed layout's data folder (share/games/ironpolis
/// beside games/), then an `assets` folder or link beside the executable (as the build tree has).
std::vector<std::filesystem::path> asset_folder_candidates();

/// The first candidate that holds a build order (scenes/build.json), or an empty path.
std::filesystem::path find_asset_folder();

}  // namespace iron
