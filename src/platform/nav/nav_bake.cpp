/*
 * Turns a scene's colliders into boxes of triangles, then voxelises those and traces the walkable
 * areas into polygons for Detour. Gathering reads the live scene, while baking and hashing use
 * nothing but the soup and settings they are given, which lets NavWorld bake on a worker thread.
 * The key is hashed from those same inputs, so a stored mesh can be matched to its geometry
 * without baking.
 */
#include "platform/nav/nav_bake.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <array>
#include <cmath>
#include <memory>

#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace iron {

namespace {
constexpr unsigned short kWalkable = 1;  // the one polygon flag the crowd's filter lets through

// Lets unique_ptr release library objects with the library's own free function, so each early
// return in bake_mesh frees whatever was built up to then.
template <class T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freed<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freed<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freed<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freed<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freed<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

/// Box half extents standing in for a collider's shape.
Vec3 half_extents(const ScaledShape& s) {
  switch (s.kind) {
    case ShapeKind::kBox:
      return s.size;
    case ShapeKind::kSphere:
      return Vec3(s.size.x);
    case ShapeKind::kCapsule:
      break;
  }
  // A capsule's box takes size.x as half its width and half of size.y as half its height: x 0.5
  // and y 2 give half extents 0.5, 1, 0.5.
  return {s.size.x, s.size.y * 0.5f, s.size.x};
}

/// FNV-1a, over the bytes of plain values.
struct Fingerprint {
  std::uint64_t value = 14695981039346656037ull;
  template <class T>
  void add(const T* p, std::size_t n) {
    // Hashes the raw bytes, so T must have no padding: its bytes could differ between equal
    // values.
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n * sizeof(T); ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
};
}  // namespace

// Applies only the object's rotation and position, so `center` and `half` must already be scaled.
void NavSoup::add_box(const SceneObject& o, Vec3 center, Vec3 half) {
  const int base = static_cast<int>(verts.size() / 3);
  const Quat r = o.rotation();
  const Vec3 p = o.position();
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the positive side of x, y and z: corner 5 is +x, -y, +z. kFaces
    // relies on this numbering.
    const Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    const Vec3 w = p + r * (center + corner);
    verts.insert(verts.end(), {w.x, w.y, w.z});
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  // Two triangles per face, wound so that Recast sees the top face facing up (walkable).
  static constexpr std::array<std::array<int, 4>, 6> kFaces{{
      {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}}};
  for (auto& f : kFaces)
    tris.insert(tris.end(), {base + f[0], base + f[2], base + f[1], base + f[0], base + f[3], base + f[2]});
}

NavSoup gather_static_geometry(const Scene& scene) {
  NavSoup soup;
  for (auto& o : scene.objects()) {
    if (!o->active_in_hierarchy() || o->get<RigidBody>() || o->get_in_parents<NavAgent>()) continue;
    for (auto& c : o->components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (!col || !col->enabled() || col->trigger) continue;
      // The extents use the absolute scale, because a negative half extent would flip the winding
      // and turn top faces downwards. The centre keeps the sign, so a mirrored object has its box
      // on the mirrored side: centre x 1 at scale -2 lands at -2.
      const Vec3 scale = glm::abs(o->lossy_scale());
      soup.add_box(*o, col->center * o->lossy_scale(), half_extents(col->scaled_shape(scale)));
    }
  }
  return soup;
}

// A new build setting has to join the list below, or a stored mesh made with another value of it
// would still match. The soup's bounds are left out because they follow from its vertices.
std::uint64_t geometry_key(const NavSoup& soup, const NavBuildSettings& s) {
  Fingerprint f;
  f.add(soup.verts.data(), soup.verts.size());
  f.add(soup.tris.data(), soup.tris.size());
  // Field by field: the struct's padding holds no value.
  for (float v : {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.max_climb, s.max_slope, s.half_extent,
                  s.max_edge_length})
    f.add(&v, 1);
  return f.value;
}

// An empty result means either that nothing is walkable or that a build step failed; callers can't
// tell which.
NavMeshData bake_mesh(const NavSoup& soup, const NavBuildSettings& s) {
  if (soup.tris.empty()) return {};
  rcConfig cfg{};
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.max_slope;
  // Rounding to whole voxels goes to the cautious side. With the default settings, headroom is 10
  // voxels, a climb of 2.5 becomes 2 (0.4 m) and a radius of 1.5 cells becomes 2 (0.8 m).
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.max_edge_length / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are in cells: at 0.4 m a cell, isolated regions under 64 cells (about 10 m²) are
  // dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  const Vec3 lo = glm::max(soup.lo, Vec3(-s.half_extent, soup.lo.y, -s.half_extent));
  const Vec3 hi = glm::min(soup.hi, Vec3(s.half_extent, soup.hi.y + s.agent_height, s.half_extent));
  // Geometry wholly beyond half_extent leaves an inverted box: x from 200 to 210 clamps to lo 200,
  // hi 160.
  if (lo.x >= hi.x || lo.z >= hi.z) return {};
  rcVcopy(cfg.bmin, &lo.x);
  rcVcopy(cfg.bmax, &hi.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  const int nverts = static_cast<int>(soup.verts.size() / 3);
  const int ntris = static_cast<int>(soup.tris.size() / 3);
  Heightfield hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
  // Triangles too steep to walk on keep area 0 but are still rasterised, so they act as obstacles.
  std::vector<unsigned char> areas(ntris, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nverts, soup.tris.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), areas.data(), ntris, *hf,
                            cfg.walkableClimb))
    return {};
  // Must run before the ledge filter: it marks low steps walkable again and would otherwise undo
  // that filter's work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return {};
  hf.reset();
  // Pulls the surface back from walls and edges by the agent's radius, so the finished polygons
  // bound where an agent's centre may be.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  // Monotone partitioning: no distance field, fastest for a street grid of open rectangles.
  if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
  Detail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return {};
  if (pmesh->npolys == 0) return {};
  // Recast leaves the flags for the caller to fill, and a polygon without any is refused by the
  // crowd's filter.
  for (int i = 0; i < pmesh->npolys; ++i)
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkable;

  // The params only point into pmesh and dmesh, which must stay alive until dtCreateNavMeshData
  // returns.
  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  p.walkableHeight = s.agent_height;
  p.walkableRadius = s.agent_radius;
  p.walkableClimb = s.max_climb;
  // Vertices are stored as whole cells counted from this corner, so the bounds and cell sizes must
  // be those the polygon mesh was built with.
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  // Copied out because Detour allocated the buffer, and it has to go back through dtFree.
  NavMeshData out(data, data + size);
  dtFree(data);
  return out;
}

}  // namespace iron
