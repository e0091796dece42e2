#include "platform/nav/nav_store.h"

#include <array>
#include <cstring>
#include <fstream>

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
  std::ifstream in(file, std::ios::binary);
  Header h;
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kMagic || h.key != key) return std::nullopt;
  std::error_code error;
  const auto file_size = std::filesystem::file_size(file, error);
  if (error || h.size != file_size - sizeof h) return std::nullopt;  // also keeps a bad size from allocating
  NavMeshData data(h.size);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())) ||
      checksum_of(data) != h.checksum)
    return std::nullopt;
  return data;
}

bool write_stored_mesh(const std::filesystem::path& file, std::uint64_t key, const NavMeshData& data) {
  const Header h{kMagic, key, data.size(), checksum_of(data)};
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&h), sizeof h);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace iron
