#include "platform/nav/nav_store.h"

#include <array>
#include <cstring>
#include <fstream>

#include "platform/game_file.h"
#include "platform/nav/nav_mesh_check.h"

namespace iron {

namespace {
constexpr std::array<char, 8> kMagic{'I', 'R', 'N', 'A', 'V', 'M', 'S', '1'};

/// What comes before the mesh data. Native byte order: the file is made on and for this platform,
/// and a foreign one fails the magic or the checksum and is built again.
struct Header {
  std::array<char, 8> magic = kMagic;
  std::uint64_t key = 0;
  std::uint64_t size = 0;
  std::uint64_t checksum = 0;
};

std::uint64_t checksum_of(const NavMeshData& data) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char b : data) h = (h ^ b) * 1099511628211ull;
  return h;
}
}  // namespace

std::filesystem::path stored_mesh_path(const std::filesystem::path& scene_file) {
  return std::filesystem::path(scene_file).replace_extension(".navmesh");
}

std::optional<NavMeshData> read_stored_mesh(const std::filesystem::path& file, std::uint64_t key) {
  const GameFile stored = read_game_file(file, kMaxWalkableSurfaceBytes);
  if (!stored.read()) return std::nullopt;
  return parse_stored_mesh(stored.bytes, key);
}

std::optional<NavMeshData> parse_stored_mesh(std::string_view bytes, std::uint64_t key) {
  Header h;
  if (bytes.size() < sizeof h) return std::nullopt;
  std::memcpy(&h, bytes.data(), sizeof h);
  if (h.magic != kMagic || h.key != key || h.size != bytes.size() - sizeof h) return std::nullopt;
  NavMeshData data(bytes.begin() + sizeof h, bytes.end());
  // The checksum catches accidents; only the check of every index keeps a forged file from Detour.
  if (checksum_of(data) != h.checksum || !is_sound_mesh(data)) return std::nullopt;
  return data;
}

std::string stored_mesh_bytes(std::uint64_t key, const NavMeshData& data) {
  const Header h{kMagic, key, data.size(), checksum_of(data)};
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(data.begin(), data.end());
  return bytes;
}

bool write_stored_mesh(const std::filesystem::path& file, std::uint64_t key, const NavMeshData& data) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << stored_mesh_bytes(key, data);
  return static_cast<bool>(out.flush());
}

}  // namespace iron
