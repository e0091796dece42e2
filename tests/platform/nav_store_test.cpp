// A stored walkable surface reaches the navigation library only when every size and index in it
// holds, whatever its checksum says: the library trusts its data, and a forged file crashed it.
#include "platform/nav/nav_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace {

using Mesh = iron::NavMeshData;

// Where things are in the library's tile data (its format version 7): the header's counts, then
// the arrays in order, each padded to 4 bytes. Written out here so the forgeries aim true.
constexpr std::size_t kTileHeaderBytes = 100;
// Byte offsets of 4-byte signed counts within the header.
constexpr std::size_t kPolyCountAt = 24, kVertCountAt = 28, kDetailVertCountAt = 40, kDetailTriCountAt = 44,
                      kBvNodeCountAt = 48, kMaxLinkCountAt = 32;
// Bytes per array element. Each size is a multiple of 4, as is the header's, so the padding
// between arrays is always zero and offsets simply add up.
constexpr std::size_t kVertexBytes = 12, kPolyBytes = 32, kLinkBytes = 12, kDetailMeshBytes = 12, kTriBytes = 4,
                      kBvNodeBytes = 16;

// Copies the bytes out because the mesh is a plain byte buffer, with no int object to point at. It
// checks no bounds: at + 4 must lie within the data. The tree forgeries also read node fields with
// it.
int count_at(const Mesh& m, std::size_t at) {
  int v = 0;
  std::memcpy(&v, m.data() + at, sizeof v);
  return v;
}
// The type decides how many bytes are overwritten: a plain int literal writes 4, so 2-byte and
// 1-byte fields need T spelled out or their neighbours would change too.
template <class T>
void put(Mesh& m, std::size_t at, T value) {
  std::memcpy(m.data() + at, &value, sizeof value);
}

// Byte offset of each array, found by adding up the sizes of those before it. It trusts the counts
// in the header, so a forgery must take its offsets before it changes a count.
struct Layout {
  std::size_t verts, polys, links, details, detail_verts, tris, nodes;
  explicit Layout(const Mesh& m) {
    verts = kTileHeaderBytes;
    polys = verts + kVertexBytes * count_at(m, kVertCountAt);
    links = polys + kPolyBytes * count_at(m, kPolyCountAt);
    details = links + kLinkBytes * count_at(m, kMaxLinkCountAt);
    // There is one detail mesh per polygon, so the polygon count serves here a second time.
    detail_verts = details + kDetailMeshBytes * count_at(m, kPolyCountAt);
    tris = detail_verts + kVertexBytes * count_at(m, kDetailVertCountAt);
    nodes = tris + kTriBytes * count_at(m, kDetailTriCountAt);
  }
};

struct Shipped {
  std::uint64_t key = 0;
  Mesh mesh;
};

// Takes the key from the file itself, so the key check passes without the scene's geometry at
// hand. A surface that is refused comes back as an empty mesh, which the tests must rule out
// before they rely on it.
Shipped shipped_mesh() {
  std::ifstream in(std::string(IRONPOLIS_ASSET_DIR) + "/scenes/MainScene.navmesh", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string file = bytes.str();
  Shipped s;
  std::memcpy(&s.key, file.data() + 8, sizeof s.key);  // after the file's 8-byte magic
  s.mesh = iron::parse_stored_mesh(file, s.key).value_or(Mesh{});
  return s;
}

struct Forgery {
  const char* name;
  std::function<void(Mesh&)> forge;
};

void PrintTo(const Forgery& f, std::ostream* out) { *out << f.name; }

class ForgedWalkableSurfaces : public testing::TestWithParam<Forgery> {};

// Each case damages a copy of a good mesh and stores it anew under the right key. That leaves only
// the checks on the content to refuse it.
TEST_P(ForgedWalkableSurfaces, AreRefusedThoughTheirChecksumIsRight) {
  const Shipped shipped = shipped_mesh();
  ASSERT_FALSE(shipped.mesh.empty()) << "the shipped surface is read";
  Mesh forged = shipped.mesh;
  GetParam().forge(forged);
  // A forgery that changed nothing, such as a tree case that found no fitting node, stops here and
  // is not mistaken for bad data being accepted.
  ASSERT_NE(forged, shipped.mesh);
  EXPECT_FALSE(iron::parse_stored_mesh(iron::stored_mesh_bytes(shipped.key, forged), shipped.key).has_value());
}

// Most forged indices are the first one out of range. With 10 polygons, a tree leaf may name 0 to
// 9, so 10 is forged. Neighbours are stored plus one, with 0 for none, so there 10 is still good
// and 11 is forged. In a polygon's 32 bytes the corners start at 4, the neighbours at 16, the
// corner count is at 30 and the type sits in the top two bits of 31.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForgedWalkableSurfaces,
    testing::Values(
        Forgery{"WrongMagic", [](Mesh& m) { put(m, 0, 0x12345678); }},
        Forgery{"MorePolygonsThanTheDataHolds", [](Mesh& m) { put(m, kPolyCountAt, count_at(m, kPolyCountAt) + 1); }},
        Forgery{"NegativeVertexCount", [](Mesh& m) { put(m, kVertCountAt, -3); }},
        Forgery{"HugeDetailTriangleCount", [](Mesh& m) { put(m, kDetailTriCountAt, std::numeric_limits<int>::max()); }},
        Forgery{"NoLinks", [](Mesh& m) { put(m, kMaxLinkCountAt, 0); }},
        Forgery{"TruncatedByOneArrayElement", [](Mesh& m) { m.resize(m.size() - kBvNodeBytes); }},
        Forgery{"PolygonVertexBeyondTheVertices",
                [](Mesh& m) { put<unsigned short>(m, Layout(m).polys + 4, static_cast<unsigned short>(count_at(m, kVertCountAt))); }},
        Forgery{"PolygonWithSevenCorners", [](Mesh& m) { put<unsigned char>(m, Layout(m).polys + 30, 7); }},
        Forgery{"NeighbourBeyondThePolygons",
                [](Mesh& m) { put<unsigned short>(m, Layout(m).polys + 16, static_cast<unsigned short>(count_at(m, kPolyCountAt) + 1)); }},
        Forgery{"OffMeshPolygonType", [](Mesh& m) { put<unsigned char>(m, Layout(m).polys + 31, 1 << 6); }},
        Forgery{"NotANumberVertex", [](Mesh& m) { put(m, Layout(m).verts, std::nanf("")); }},
        Forgery{"DetailVerticesBeyondTheArray",
                [](Mesh& m) { put<unsigned>(m, Layout(m).details, static_cast<unsigned>(count_at(m, kDetailVertCountAt) + 1)); }},
        Forgery{"DetailTriangleCornerBeyondThePolygon", [](Mesh& m) { put<unsigned char>(m, Layout(m).tris, 255); }},
        Forgery{"TreeLeafBeyondThePolygons",
                [](Mesh& m) {
                  const Layout l(m);
                  // A node's bounds fill its first 12 bytes and an int follows: zero or more is a
                  // leaf's polygon, below zero an inner node's jump past its subtree, negated. The
                  // first leaf is enough.
                  for (int n = 0; n < count_at(m, kBvNodeCountAt); ++n)
                    if (count_at(m, l.nodes + kBvNodeBytes * n + 12) >= 0) {
                      put(m, l.nodes + kBvNodeBytes * n + 12, count_at(m, kPolyCountAt));
                      return;
                    }
                }},
        Forgery{"TreeEscapePastItsEnd", [](Mesh& m) {
                  const Layout l(m);
                  for (int n = 0; n < count_at(m, kBvNodeCountAt); ++n)
                    if (count_at(m, l.nodes + kBvNodeBytes * n + 12) < 0) {
                      // The smallest int has no positive counterpart, so a check that simply
                      // negates the jump would overflow.
                      put(m, l.nodes + kBvNodeBytes * n + 12, std::numeric_limits<int>::min());
                      return;
                    }
                }}),
    [](const testing::TestParamInfo<Forgery>& info) { return std::string(info.param.name); });

TEST(StoredWalkableSurfaces, ADamagedChecksumOrAnotherGeometryIsRefused) {
  const Shipped shipped = shipped_mesh();
  std::string file = iron::stored_mesh_bytes(shipped.key, shipped.mesh);
  // The undamaged bytes must be accepted first, or the refusals below would prove nothing.
  ASSERT_TRUE(iron::parse_stored_mesh(file, shipped.key).has_value());
  EXPECT_FALSE(iron::parse_stored_mesh(file, shipped.key + 1).has_value());
  file.back() ^= 1;
  EXPECT_FALSE(iron::parse_stored_mesh(file, shipped.key).has_value());
  // These 20 bytes hold the magic and the key whole, 8 + 8, and 4 bytes more. The bit flipped
  // above lies beyond them, so the cut alone is tested.
  EXPECT_FALSE(iron::parse_stored_mesh(std::string_view(file).substr(0, 20), shipped.key).has_value());
}

}  // namespace
