#include "platform/nav/nav_mesh_check.h"

#include <recastnavigation/DetourNavMesh.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace iron {

namespace {

constexpr int kMaxCount = 1 << 24;

constexpr std::size_t align4(std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; }

bool finite(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// The arrays of a tile, where the library's loader puts them: one after another, each padded to 4.
class TileView {
 public:
  explicit TileView(const NavMeshData& data) : data_(data) {}

  bool read_header() {
    if (data_.size() < sizeof header_) return false;
    std::memcpy(&header_, data_.data(), sizeof header_);
    at_ = align4(sizeof header_);
    return true;
  }
  const dtMeshHeader& header() const { return header_; }

  // The next array of `count` T; false when the count is negative or the data too short.
  template <class T>
  bool take(int count, const T*& array) {
    if (count < 0) return false;
    const std::size_t bytes = align4(sizeof(T) * static_cast<std::size_t>(count));
    if (bytes > data_.size() - at_) return false;
    array = reinterpret_cast<const T*>(data_.data() + at_);  // 4-aligned in vector storage
    at_ += bytes;
    return true;
  }
  bool all_taken() const { return at_ == data_.size(); }

 private:
  const NavMeshData& data_;
  dtMeshHeader header_{};
  std::size_t at_ = 0;
};

bool sound_header(const dtMeshHeader& h) {
  return h.magic == DT_NAVMESH_MAGIC && h.version == DT_NAVMESH_VERSION && h.x == 0 && h.y == 0 && h.layer == 0 &&
         h.polyCount > 0 && h.vertCount >= 3 && h.maxLinkCount > 0 && h.offMeshConCount == 0 && h.offMeshBase == h.polyCount &&
         h.detailMeshCount == h.polyCount && finite(h.bmin, 3) && finite(h.bmax, 3) && h.bmin[0] < h.bmax[0] &&
         h.bmin[2] < h.bmax[2] && std::isfinite(h.bvQuantFactor) && h.bvQuantFactor > 0 &&
         std::isfinite(h.walkableHeight) && std::isfinite(h.walkableRadius) && std::isfinite(h.walkableClimb) &&
         h.walkableHeight >= 0 && h.walkableRadius >= 0 && h.walkableClimb >= 0 &&
         // Polygon references keep the polygon's index in a few bits of a 32-bit number.
         h.polyCount <= (1 << 16) && h.vertCount <= 0xffff &&
         // No count the arrays' sizes could overflow with.
         h.maxLinkCount <= kMaxCount && h.detailVertCount <= kMaxCount && h.detailTriCount <= kMaxCount &&
         h.bvNodeCount <= kMaxCount;
}

bool sound_polygon(const dtMeshHeader& h, const dtPoly& p, const dtPolyDetail& d, const unsigned char* tris) {
  if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return false;
  for (int j = 0; j < p.vertCount; ++j) {
    if (p.verts[j] >= h.vertCount) return false;
    // 0: no neighbour; the link flag: an edge toward another tile, which a single tile never joins.
    const unsigned short n = p.neis[j];
    if (!(n & DT_EXT_LINK) && n > h.polyCount) return false;
  }
  if (d.triCount == 0 || std::uint64_t{d.vertBase} + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
      std::uint64_t{d.triBase} + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
    return false;
  // A detail triangle's corners are the polygon's own vertices first, then its detail vertices.
  for (unsigned t = 0; t < d.triCount; ++t)
    for (int k = 0; k < 3; ++k)
      if (tris[(d.triBase + t) * 4 + k] >= p.vertCount + d.vertCount) return false;
  return true;
}

// Leaves name a polygon; inner nodes skip ahead past their subtree, staying inside the tree.
bool sound_tree(const dtMeshHeader& h, const dtBVNode* nodes) {
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const int i = nodes[n].i;
    if (i >= 0 ? i >= h.polyCount : (i == INT_MIN || -i > h.bvNodeCount - n)) return false;
  }
  return true;
}

}  // namespace

bool is_sound_mesh(const NavMeshData& data) {
  TileView tile(data);
  if (!tile.read_header() || !sound_header(tile.header())) return false;
  const dtMeshHeader& h = tile.header();
  const float* verts = nullptr;
  const dtPoly* polys = nullptr;
  const dtLink* links = nullptr;
  const dtPolyDetail* details = nullptr;
  const float* detail_verts = nullptr;
  const unsigned char* detail_tris = nullptr;
  const dtBVNode* nodes = nullptr;
  const dtOffMeshConnection* off_mesh = nullptr;
  if (!tile.take(h.vertCount * 3, verts) || !tile.take(h.polyCount, polys) || !tile.take(h.maxLinkCount, links) ||
      !tile.take(h.detailMeshCount, details) || !tile.take(h.detailVertCount * 3, detail_verts) ||
      !tile.take(h.detailTriCount * 4, detail_tris) || !tile.take(h.bvNodeCount, nodes) ||
      !tile.take(h.offMeshConCount, off_mesh) || !tile.all_taken())
    return false;
  if (!finite(verts, h.vertCount * 3) || !finite(detail_verts, h.detailVertCount * 3)) return false;
  for (int i = 0; i < h.polyCount; ++i)
    if (!sound_polygon(h, polys[i], details[i], detail_tris)) return false;
  return sound_tree(h, nodes);
}

}  // namespace iron
