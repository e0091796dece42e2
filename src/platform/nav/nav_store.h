// The walkable surface stored beside its scene file ("MainScene.navmesh" beside "MainScene.json"),
// made ahead of time by tools/bake_navmesh, so that loading a scene doesn't spend a quarter of a
// second building it. The file names the geometry it was made from; a scene whose static
// geometry has changed since simply builds its mesh again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/nav/nav_bake.h"

namespace iron {

/// Where the stored walkable surface of the scene file `scene_file` lives.
std::filesystem::path stored_mesh_path(const std::filesystem::path& scene_file);

/// The mesh stored at `file` if it was made from geometry with `key`; nothing when the file is
/// missing, no regular file, larger than kMaxWalkableSurfaceBytes, made from other geometry, or
/// damaged or forged in any way the navigation library would trip over (see is_sound_mesh).
std::optional<NavMeshData> read_stored_mesh(const std::filesystem::path& file, std::uint64_t key);
/// read_stored_mesh of a file's bytes.
std::optional<NavMeshData> parse_stored_mesh(std::string_view bytes, std::uint64_t key);
/// What write_stored_mesh writes.
std::string stored_mesh_bytes(std::uint64_t key, const NavMeshData& data);
/// Writes `data` (made from geometry with `key`) to `file`; false when it can't be written.
bool write_stored_mesh(const std::filesystem::path& file, std::uint64_t key, const NavMeshData& data);

}  // namespace iron
